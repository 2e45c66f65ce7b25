/*
 * Turns upgrade JSON into shared read-only assets and implements the level, price and save-record
 * rules that run on their copies. Parse picks a class by the "type" member and lets the new object
 * read the other members through ReadField; Load adds file reading and a cache. At run time
 * OnUpgraded raises the level, derives the price from it and writes the record through the game
 * manager, while reads of that record go through the upgrade manager. Both managers are looked up
 * at each use and may be absent.
 */
#include "game/upgrades/UpgradeBase.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/math/Mathf.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/upgrades/UpgradeCapacity.h"
#include "game/upgrades/UpgradeFillAllWater.h"
#include "game/upgrades/UpgradeLevelTest.h"
#include "game/upgrades/UpgradeManager.h"
#include "game/upgrades/UpgradeSpeed.h"
#include "game/upgrades/UpgradeStart.h"
#include "game/upgrades/UpgradeTest.h"
#include "game/upgrades/UpgradeTruckPurchase.h"
#include "game/upgrades/UpgradeWaterGirl.h"
#include "game/upgrades/UpgradeZone.h"

namespace KelvorCore::GenericSystems {
namespace {

using Factory = std::unique_ptr<UpgradeBase> (*)();

// Gives each class a function of the same signature, so that it fits the table below as a plain
// Factory pointer.
template <class T>
std::unique_ptr<UpgradeBase> Make() {
  return std::make_unique<T>();
}

// The classes an asset file may name in "type".
const std::vector<std::pair<std::string_view, Factory>>& UpgradeClasses() {
  // Built once, at the first call. A new subclass needs an entry here, or Parse rejects files
  // naming it as an unknown class.
  static const std::vector<std::pair<std::string_view, Factory>> classes = {
      {"UpgradeBase", &Make<UpgradeBase>},
      {"UpgradeSpeed", &Make<UpgradeSpeed>},
      {"UpgradeStart", &Make<UpgradeStart>},
      {"UpgradeCapacity", &Make<UpgradeCapacity>},
      {"UpgradeTruckPurchase", &Make<UpgradeTruckPurchase>},
      {"UpgradeWaterGirl", &Make<UpgradeWaterGirl>},
      {"UpgradeFillAllWater", &Make<UpgradeFillAllWater>},
      {"UpgradeLevelTest", &Make<UpgradeLevelTest>},
      {"UpgradeZone", &Make<UpgradeZone>},
      {"UpgradeTest", &Make<UpgradeTest>},
  };
  return classes;
}

}  // namespace

engine::DataResult<std::shared_ptr<const UpgradeBase>> UpgradeBase::Parse(std::string_view json,
                                                                            std::string_view source,
                                                                            engine::AssetDatabase* assets) {
  engine::DataResult<engine::JsonValue> parsed = engine::ParseJson(json, source);
  if (!parsed) return parsed.problems();
  const engine::JsonValue& root = parsed.value();
  std::vector<engine::Diagnostic> problems;
  // Records a problem and returns the whole list, so that a check can report and leave in one
  // statement.
  auto fail = [&](std::string pointer, std::string message) {
    problems.push_back({std::string(source), std::move(pointer), 0, 0, std::move(message)});
    return problems;
  };
  if (!root.isObject()) return fail("", "expected an upgrade object, found " + engine::DescribeJson(root));
  const engine::JsonValue* type = root.Find("type");
  if (type == nullptr || !type->isString()) return fail("/type", "expected the upgrade's class name");
  const auto& classes = UpgradeClasses();
  auto found = std::find_if(classes.begin(), classes.end(), [&](const auto& c) { return c.first == type->AsString(); });
  if (found == classes.end()) return fail("/type", "unknown upgrade class \"" + type->AsString() + "\"");

  std::unique_ptr<UpgradeBase> upgrade = found->second();
  engine::ReadContext context{std::string(source), problems, assets};
  // A bad member does not end the loop: problems pile up in the shared list, so one attempt
  // reports them for the whole file.
  for (const engine::JsonMember& member : root.members()) {
    if (member.key == "type") continue;
    engine::ReadContext::Scope scope(context, member.key);
    if (!upgrade->ReadField(member.key, member.value, context)) {
      context.Error("unknown field \"" + member.key + "\" of " + type->AsString());
    }
  }
  // A missing key is reported only when nothing else failed. An upgradeKeyName of the wrong kind
  // also leaves the field empty, and would otherwise be reported twice.
  if (upgrade->upgradeKeyName.empty() && problems.empty()) {
    return fail("/upgradeKeyName", "an upgrade needs its unique key");
  }
  if (!problems.empty()) return problems;
  return std::shared_ptr<const UpgradeBase>(std::move(upgrade));
}

engine::DataResult<std::shared_ptr<const UpgradeBase>> UpgradeBase::Load(const engine::AssetRef<UpgradeBase>& asset) {
  if (asset.empty() || asset.database() == nullptr) {
    return std::vector<engine::Diagnostic>{{"", "", 0, 0, "no upgrade asset is set"}};
  }
  // Keyed by content folder and path: tests may use several content folders in one process.
  static std::unordered_map<std::string, std::shared_ptr<const UpgradeBase>> loaded;
  const std::string key = asset.database()->contentRoot().string() + "|" + asset.path();
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) return text.problems();
  engine::DataResult<std::shared_ptr<const UpgradeBase>> upgrade = Parse(text.value(), asset.path(), asset.database());
  // Only successes are kept, so a file that failed is read and parsed again at the next request.
  if (upgrade) loaded.emplace(key, upgrade.value());
  return upgrade;
}

bool UpgradeBase::ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context) {
  // ReadValue fills a temporary first, so a value that cannot be read leaves the field at its
  // default. The chain still ends in true then, which keeps Parse from adding an "unknown field"
  // error on top.
  if (name == "upgradeType") ReadValue(json, context, upgradeType);
  else if (name == "upgradeKeyName") ReadValue(json, context, upgradeKeyName);
  else if (name == "upgradeSprite") ReadValue(json, context, upgradeSprite);
  else if (name == "upgradeText") ReadValue(json, context, upgradeText);
  else if (name == "startCost") ReadValue(json, context, startCost);
  else if (name == "costMultiplier") ReadValue(json, context, costMultiplier);
  else if (name == "maxLevelForMoney") ReadValue(json, context, maxLevelForMoney);
  else if (name == "maxReachableLevel") ReadValue(json, context, maxReachableLevel);
  else if (name == "isSinglePurchase") ReadValue(json, context, isSinglePurchase);
  else if (name == "isTemporaryForSession") ReadValue(json, context, isTemporaryForSession);
  else if (name == "isResettable") ReadValue(json, context, isResettable);
  else if (name == "manuelStart") ReadValue(json, context, manuelStart);
  else if (name == "purchaseByOnlyRewarded") ReadValue(json, context, purchaseByOnlyRewarded);
  else if (name == "hasGlobalMultiplier") ReadValue(json, context, hasGlobalMultiplier);
  else if (name == "UpgradeLevelContainer") ReadValue(json, context, UpgradeLevelContainer);
  else if (name == "CurrentCost") ReadValue(json, context, CurrentCost);
  else if (name == "IsActive") ReadValue(json, context, IsActive);
  else if (name == "GlobalMultiplier") ReadValue(json, context, GlobalMultiplier);
  else return false;
  return true;
}

// The cap is applied on reading and the stored level is left alone: a stored 120 with a maximum of
// 99 reads as 99.
int32_t UpgradeBase::CurrentUpgradeLevel() const { return std::min(UpgradeLevelContainer, maxReachableLevel); }

// For example, 12.5 becomes 12 and 13.5 becomes 14.
int32_t UpgradeBase::CurrentCostInt() const { return engine::Mathf::RoundToInt(CurrentCost); }

Game::Scripts::Managers::GameManager* UpgradeBase::GetGameManager() {
  return Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
}

UpgradeManager* UpgradeBase::GetUpgradeManager() { return Scripts::Singleton::Get<UpgradeManager>(); }

void UpgradeBase::OnUpgradeInit() {
  if (CurrentUpgradeLevel() > 0) ChangeUpgradeText(GetNameText());
}

void UpgradeBase::OnUpgraded() {
  // Tests the stored level, so a save above the maximum stops here too. Overrides that call this
  // method carry on after it returns and cannot tell whether a level was gained.
  if (UpgradeLevelContainer >= maxReachableLevel) return;
  OnUpgradedStart.Raise();
  if (Game::Scripts::Managers::GameManager* gameManager = GetGameManager()) {
    gameManager->CalculateScoreForSave();
    // The level must rise before CalculateCost, which reads it. With startCost 150 and
    // costMultiplier 50, the first purchase moves the level from 0 to 1 and CurrentCost to 200.
    UpgradeLevelContainer = std::min(UpgradeLevelContainer + 1, maxReachableLevel);
    CalculateCost();
    // The purchase count lives only in the record, so the old one has to be read before SetUpgrade
    // stores the new one. Without a record this counts as purchase 1.
    const std::optional<Scripts::UpgradeSaveData> saved = GetSave();
    const int32_t purchases = saved ? saved->upgradePurchaseCount + 1 : 1;
    gameManager->GetActiveSaveData().SetUpgrade({upgradeKeyName, CurrentUpgradeLevel(), purchases});
  }
  OnUpgradedEnd.Raise();
  ChangeUpgradeText(GetNameText());
}

// Touches the record only: the level restored into memory stays, so the upgrade keeps its effect
// for this session.
void UpgradeBase::ApplyUpgradeFromSave() {
  if (isTemporaryForSession) StoreRecordWithLevel(0);
}

void UpgradeBase::ResetUpgrade() {
  if (isResettable) StoreRecordWithLevel(0);
}

// Uses the capped level: 150 + 50 x 3 gives 300 at level 3, or 600 with a GlobalMultiplier of 2.
// The setters for start cost, cost per level and level do not call this, so CurrentCost keeps its
// old value until someone does.
void UpgradeBase::CalculateCost() {
  CurrentCost = startCost + static_cast<float>(costMultiplier) * static_cast<float>(CurrentUpgradeLevel());
  if (hasGlobalMultiplier) CurrentCost *= GlobalMultiplier;
}

void UpgradeBase::ChangeUpgradeText(const std::string& text) { OnUpgradeTextChanged.Raise(text); }

void UpgradeBase::ChangeUpgradeImage(const std::string& sprite) { OnUpgradeImageChanged.Raise(sprite); }

// Needs both managers: the upgrade manager does the search, and the records it searches belong to
// the game manager.
std::optional<Scripts::UpgradeSaveData> UpgradeBase::GetSave() const {
  UpgradeManager* manager = GetUpgradeManager();
  if (manager == nullptr) return std::nullopt;
  return manager->GetUpgradeSaveData(*this);
}

UpgradeBase* UpgradeBase::GetClone() const {
  UpgradeManager* manager = GetUpgradeManager();
  return manager == nullptr ? nullptr : manager->GetUpgradeClone(upgradeKeyName);
}

float UpgradeBase::EvaluateCurve(const engine::AnimationCurve& curve, int32_t level) {
  // This check must come first, because the last key is read below and a curve without keys has
  // none.
  if (curve.length() == 0) return 0.0f;
  const float time = static_cast<float>(level);
  // Holds the end value: with keys (0, 1) and (20, 21), level 25 gives 21.
  if (time > curve.LastKeyTime()) return curve.keys().back().value;
  return curve.Evaluate(time);
}

// Carries the purchase count over, so a reset clears the level but not the history: a record with
// level 5 and 7 purchases becomes level 0 with 7 purchases.
void UpgradeBase::StoreRecordWithLevel(int32_t level) const {
  Game::Scripts::Managers::GameManager* gameManager = GetGameManager();
  if (gameManager == nullptr) return;
  const std::optional<Scripts::UpgradeSaveData> saved = GetSave();
  gameManager->GetActiveSaveData().SetUpgrade({upgradeKeyName, level, saved ? saved->upgradePurchaseCount : 0});
}

}  // namespace KelvorCore::GenericSystems
