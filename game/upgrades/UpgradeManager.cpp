/*
 * Holds the run-time copies that purchases act on and ties them to remote prices and saved
 * records. Initialize reads the price overrides before cloning, because CloneData applies them
 * only while it makes a copy. LoadAllUpgrades then puts saved levels into the copies and creates
 * the records that are missing. The records themselves live in the game manager's save data, and
 * both copies and records are found by a linear search on the upgrade key.
 */
#include "game/upgrades/UpgradeManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/PublisherExtension.h"
#include "game/monetization/RemoteKeys.h"

namespace KelvorCore::GenericSystems {
namespace {

using Game::GenericSystems::MonetizationSystems::PublisherExtension;
using Game::GenericSystems::MonetizationSystems::RemoteKeys;

// The cast is needed because std::isspace is undefined for negative char values.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

bool IsBlank(std::string_view text) { return std::all_of(text.begin(), text.end(), IsSpace); }

// Keeps empty parts: "a,,b" gives three parts and an empty text gives one. The parts are views
// into the text, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// A 32-bit integer with optional surrounding white space and sign, as the price tables are
// typed by hand.
std::optional<int32_t> ParseInt32(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but not a plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "12a" is refused, as is a value too large for 32
  // bits.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

KV_COMPONENT(UpgradeManager, "UpgradeManager", KV_FIELD(allUpgradesList))

const std::vector<std::shared_ptr<const UpgradeBase>>& UpgradeManager::AllUpgradesList() {
  // The optional tells "not loaded yet" from "loaded but empty", so a list whose assets all failed
  // is not loaded again.
  if (!_allUpgrades) {
    std::vector<std::shared_ptr<const UpgradeBase>> upgrades;
    for (const engine::AssetRef<UpgradeBase>& asset : allUpgradesList) {
      engine::DataResult<std::shared_ptr<const UpgradeBase>> upgrade = UpgradeBase::Load(asset);
      if (upgrade) {
        upgrades.push_back(upgrade.value());
      } else {
        engine::Log::Error("UpgradeManager: " + upgrade.ErrorText(), this);
      }
    }
    _allUpgrades = std::move(upgrades);
  }
  return *_allUpgrades;
}

// Replaces the assets only. Copies already made stay, and new keys get theirs at the next
// CloneData.
void UpgradeManager::SetAllUpgradesList(std::vector<std::shared_ptr<const UpgradeBase>> upgrades) {
  _allUpgrades = std::move(upgrades);
}

void UpgradeManager::Initialize() {
  SetRemoteData();
  CloneData();
}

void UpgradeManager::SetRemoteData() {
  const std::string text = PublisherExtension::GetRemoteString(RemoteKeys::OverrideUpgradePriceDataKey, "");
  if (IsBlank(text)) return;
  for (std::string_view item : Split(text, ItemSeparator)) {
    if (IsBlank(item)) continue;
    const std::vector<std::string_view> fields = Split(item, VariableSeparator);
    // An item such as "upgrade_income,200,60" sets a start price of 200 and 60 per level. Any
    // other number of fields drops the item, and the key is taken as typed, spaces included.
    if (fields.size() != 3) continue;
    const std::string_view key = fields[0];
    if (_upgradeOverrideStartPriceData.contains(key) || _upgradeOverrideCostPerLevelPriceData.contains(key)) continue;
    const std::optional<int32_t> startPrice = ParseInt32(fields[1]);
    const std::optional<int32_t> pricePerLevel = ParseInt32(fields[2]);
    // Both prices must parse before either is stored, so a half-valid item leaves no trace and a
    // later item for the same key can still count.
    if (!startPrice || !pricePerLevel) continue;
    _upgradeOverrideStartPriceData.emplace(std::string(key), *startPrice);
    _upgradeOverrideCostPerLevelPriceData.emplace(std::string(key), *pricePerLevel);
  }
}

void UpgradeManager::CloneData() {
  for (const std::shared_ptr<const UpgradeBase>& asset : AllUpgradesList()) {
    // Makes repeated calls harmless and keeps existing copies with their levels. If two assets
    // share a key, the first in the list wins.
    if (GetUpgradeClone(asset->upgradeKeyName) != nullptr) continue;
    std::unique_ptr<UpgradeBase> copy = asset->Clone();
    if (auto it = _upgradeOverrideStartPriceData.find(copy->upgradeKeyName); it != _upgradeOverrideStartPriceData.end()) {
      copy->ChangeStartCost(it->second);
    }
    if (auto it = _upgradeOverrideCostPerLevelPriceData.find(copy->upgradeKeyName);
        it != _upgradeOverrideCostPerLevelPriceData.end()) {
      copy->costMultiplier = it->second;
    }
    // The copies are held by pointer, so addresses handed out by GetUpgradeClone stay valid when
    // the list grows.
    _allUpgradesListClones.push_back(std::move(copy));
  }
}

void UpgradeManager::LoadAllUpgrades(const std::vector<Scripts::UpgradeSaveData>& saved) {
  CloneData();
  // The list given is usually the progress record's own, which the restore appends to.
  const std::vector<Scripts::UpgradeSaveData> records = saved;
  Game::Scripts::Managers::GameManager* gameManager = UpgradeBase::GetGameManager();
  for (const std::unique_ptr<UpgradeBase>& copy : _allUpgradesListClones) {
    auto record = std::find_if(records.begin(), records.end(), [&](const Scripts::UpgradeSaveData& r) {
      return r.upgradeKeyName == copy->upgradeKeyName;
    });
    if (record != records.end()) {
      // The level has to be set first, since overrides of ApplyUpgradeFromSave work out their
      // effect from it.
      copy->SetUpgradeLevel(record->upgradeLevel);
      copy->ApplyUpgradeFromSave();
    } else if (gameManager != nullptr) {
      gameManager->GetActiveSaveData().SetUpgrade({copy->upgradeKeyName, copy->CurrentUpgradeLevel(), 0});
    }
  }
}

// Returns a copy of the record, so changing the result does not change the save data.
std::optional<Scripts::UpgradeSaveData> UpgradeManager::GetUpgradeSaveData(const UpgradeBase& upgrade) const {
  Game::Scripts::Managers::GameManager* gameManager = UpgradeBase::GetGameManager();
  if (gameManager == nullptr) return std::nullopt;
  for (const Scripts::UpgradeSaveData& record : gameManager->GetActiveSaveData().allUpgradeSaveDataList) {
    if (record.upgradeKeyName == upgrade.upgradeKeyName) return record;
  }
  return std::nullopt;
}

UpgradeBase* UpgradeManager::GetUpgradeClone(std::string_view key) const {
  for (const std::unique_ptr<UpgradeBase>& copy : _allUpgradesListClones) {
    if (copy->upgradeKeyName == key) return copy.get();
  }
  return nullptr;
}

// Asks each copy in turn; those without isResettable leave their record alone.
void UpgradeManager::ResetUpgrades() {
  for (const std::unique_ptr<UpgradeBase>& copy : _allUpgradesListClones) copy->ResetUpgrade();
}

void UpgradeManager::ResetUpgrade(std::string_view key) {
  if (UpgradeBase* copy = GetUpgradeClone(key)) copy->ResetUpgrade();
}

}  // namespace KelvorCore::GenericSystems
