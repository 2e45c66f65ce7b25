/*
 * Sells one upgrade track, chosen by startType, for money or a rewarded ad. Build publishes the
 * current value, subscribes to the player's score notice and picks the mode; each notice then runs
 * CheckChange again. A click follows IsRewarded: the money path pays, stamps the level number and
 * upgrades at once, while the ad path leaves the upgrade to OnReward. Both end in Upgrade, which
 * raises the saved level that price and value are computed from.
 */
#include "game/upgrades/StartUpgradeButton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/KelvorParams.h"
#include "game/monetization/PublisherEvents.h"
#include "game/runner/Player.h"
#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(StartUpgradeButton, "StartUpgradeButton", KV_FIELD(startType), KV_FIELD(targetButton),
             KV_FIELD(upgradeLevelTextField), KV_FIELD(upgradePriceTextField), KV_FIELD(disableRoot),
             KV_FIELD(openOnRewarded), KV_FIELD(closeOnRewarded), KV_FIELD(priceCurve), KV_FIELD(valueCurve),
             KV_FIELD(strings), KV_METHOD(OnUpgrade))

namespace {
using Game::GenericSystems::MonetizationSystems::AdsManager;
using Game::GenericSystems::MonetizationSystems::GenericEventKeys;
using Game::GenericSystems::MonetizationSystems::KelvorParams;
using Game::GenericSystems::MonetizationSystems::PublisherEvents;
using KelvorCore::Scripts::Singleton;

void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (auto* o = object.get()) o->SetActive(shown);
  }
}

// nearbyint follows the current rounding mode; in the default one halves go to the even neighbour,
// so 2.5 gives 2 and 3.5 gives 4.
int32_t Rounded(float value) { return static_cast<int32_t>(std::nearbyint(value)); }
}  // namespace

Game::Scripts::InGame::Player* StartUpgradeButton::Player() const {
  return Singleton::Get<Game::Scripts::InGame::Player>();
}
Game::Scripts::Managers::GameManager* StartUpgradeButton::GameManager() const {
  return Singleton::Get<Game::Scripts::Managers::GameManager>();
}
KelvorCore::Scripts::ScoreManager* StartUpgradeButton::ScoreManager() const {
  auto* gameManager = GameManager();
  return gameManager != nullptr ? gameManager->GetScoreManager() : nullptr;
}

void StartUpgradeButton::Awake() {
  _buttons.Connect(targetButton, [this] { OnUpgrade(); });
  if (strings.empty()) return;
  auto table = KelvorCore::Scripts::StringTable::Load(strings);
  if (!table) {
    engine::Log::Error("StartUpgradeButton: " + table.ErrorText(), this);
    return;
  }
  // Without a table or this key, the prefix keeps its built-in default.
  if (auto prefix = table.value()->Find("upgrade.level_prefix")) _levelPrefix = *prefix;
}

void StartUpgradeButton::OnDestroy() {
  _buttons.Clear();
  // The subscribed callback captures this, so it must be removed while the player still exists;
  // the ads manager is likewise told to forget this reward receiver.
  if (auto* player = _listenedPlayer.get()) player->OnScoreChangedAction.Unsubscribe(_onScoreChanged);
  if (AdsManager* ads = AdsManager::Instance()) ads->ForgetAdReward(*this);
}

// Points into the live save record, so writing through it changes the record at once, but nothing
// is stored until a save call.
int32_t* StartUpgradeButton::SavedLevel() const {
  auto* gameManager = GameManager();
  if (gameManager == nullptr) return nullptr;
  auto& record = gameManager->GetActiveSaveData();
  return startType == StartType::Income ? &record.incomeLevel : &record.valueLevel;
}

int32_t* StartUpgradeButton::LastPurchaseLevelIndex() const {
  auto* gameManager = GameManager();
  if (gameManager == nullptr) return nullptr;
  auto& record = gameManager->GetActiveSaveData();
  return startType == StartType::Income ? &record.lastUpgradeIncomePurchasedLevelIndex
                                        : &record.lastUpgradeLevelPurchasedLevelIndex;
}

void StartUpgradeButton::Save() const {
  if (auto* gameManager = GameManager()) gameManager->SaveActiveSaveData();
}

int32_t StartUpgradeButton::GetLevel() const {
  const int32_t* level = SavedLevel();
  return level != nullptr ? *level : 0;
}
// The saved level is the curve's input: level 0 reads the curve at 0, and each upgrade moves one
// unit along it.
int32_t StartUpgradeButton::GetPrice() const { return Rounded(priceCurve.Evaluate(static_cast<float>(GetLevel()))); }
float StartUpgradeButton::GetValueFloat() const { return valueCurve.Evaluate(static_cast<float>(GetLevel())); }
int32_t StartUpgradeButton::GetValue() const { return Rounded(GetValueFloat()); }

// Only a check, nothing is deducted. A score equal to the price is enough, and without a score
// manager the answer is false.
bool StartUpgradeButton::TryPurchase(int32_t currentPoint) const {
  auto* score = ScoreManager();
  return score != nullptr && score->GameScore() >= currentPoint;
}

void StartUpgradeButton::Build() {
  // Once per runner: a rebuild in the same level must not listen twice.
  if (auto* listened = _listenedPlayer.get()) listened->OnScoreChangedAction.Unsubscribe(_onScoreChanged);
  _listenedPlayer = {};
  _onScoreChanged = {};
  if (auto* player = Player()) {
    _listenedPlayer = engine::Ref<Game::Scripts::InGame::Player>(player);
    _onScoreChanged = player->OnScoreChangedAction.Subscribe([this] { CheckChange(); });
  }
  if (startType == StartType::Income) {
    UpgradeValues::ChangeCurrentIncomeValue(GetValueFloat());
  } else {
    UpgradeValues::ChangeCurrentLevelValue(GetValue());
  }
  CheckChange();
  EnablePurchase();
  SetPriceText(GetPrice());
  SetLevelText(GetLevel());
}

void StartUpgradeButton::CheckChange() {
  const int32_t* last = LastPurchaseLevelIndex();
  auto* gameManager = GameManager();
  const int32_t levelNumber = gameManager != nullptr ? gameManager->GetActiveSaveData().levelNumber : 0;
  // With a last purchase at level number 3, the button stays rewarded during 3 and can offer the
  // price again at 4. Without a game manager this is true, but TryPurchase then fails, so rewarded
  // mode results.
  const bool notBoughtThisLevel = last == nullptr || *last < levelNumber;
  if (notBoughtThisLevel && TryPurchase(GetPrice())) {
    TurnPrice();
  } else {
    TurnRewarded();
  }
}

void StartUpgradeButton::OnUpgrade() {
  if (IsRewarded) {
    if (AdsManager* ads = AdsManager::Instance()) {
      // No level changes here; OnReward applies the upgrade.
      ads->PlayRewardedAd(*this);
    } else {
      Upgrade();
    }
    return;
  }
  // Read before Upgrade raises the level, so the player pays the price that was shown.
  const int32_t price = GetPrice();
  // Checked again at the click, as the score may no longer cover the price.
  if (!TryPurchase(price)) return;
  auto* gameManager = GameManager();
  // Stamped before the save below, so the once-per-level limit is stored together with the
  // payment.
  if (int32_t* last = LastPurchaseLevelIndex(); last != nullptr && gameManager != nullptr) {
    *last = gameManager->GetActiveSaveData().levelNumber;
  }
  if (auto* score = ScoreManager()) score->DecreaseScore(price);
  if (gameManager != nullptr) {
    gameManager->CalculateScoreForSave();
    gameManager->SaveActiveSaveData();
  }
  Upgrade();
  TurnRewarded();
  // Runs CheckChange on every button subscribed to this player, so others can leave price mode if
  // the remaining money no longer covers them. This one stays rewarded because of the stamp above.
  if (auto* player = Player()) player->OnScoreChangedAction.Raise();
}

void StartUpgradeButton::Upgrade() {
  // Comes first because GetValue, GetValueFloat and GetPrice below all read the saved level and
  // must see the new one.
  if (int32_t* level = SavedLevel()) ++*level;
  auto* player = Player();
  if (startType == StartType::Income) {
    UpgradeValues::ChangeCurrentIncomeValue(GetValueFloat());
    if (player != nullptr) player->UpgradeIncome(GetValue());
  } else {
    UpgradeValues::ChangeCurrentLevelValue(GetValue());
    if (player != nullptr) player->UpgradeLevel(GetValue());
  }
  SetPriceText(GetPrice());
  SetLevelText(GetLevel());
  Save();
}

void StartUpgradeButton::TurnRewarded() {
  ShowAll(openOnRewarded, true);
  ShowAll(closeOnRewarded, false);
  IsRewarded = true;
}

void StartUpgradeButton::TurnPrice() {
  IsRewarded = false;
  ShowAll(openOnRewarded, false);
  ShowAll(closeOnRewarded, true);
}

// disableRoot is shown exactly when the button can't be pressed, so the two are switched in
// opposite directions here and in DisablePurchase.
void StartUpgradeButton::EnablePurchase() {
  if (auto* button = targetButton.get()) button->interactable = true;
  if (auto* root = disableRoot.get()) root->SetActive(false);
}

void StartUpgradeButton::DisablePurchase() {
  if (auto* button = targetButton.get()) button->interactable = false;
  if (auto* root = disableRoot.get()) root->SetActive(true);
}

void StartUpgradeButton::SetPriceText(int32_t value) {
  if (auto* text = upgradePriceTextField.get()) text->text = std::to_string(value) + "$";
}

void StartUpgradeButton::SetLevelText(int32_t value) {
  // Levels are saved from zero but shown from one: saved level 0 appears as 1.
  if (auto* text = upgradeLevelTextField.get()) text->text = _levelPrefix + std::to_string(value + 1);
}

void StartUpgradeButton::OnReward() {
  // Upgrading first makes GetLevel() below report the new level. This path takes no money and
  // leaves the last purchase stamp alone, so it doesn't use up the level's money purchase.
  Upgrade();
  PublisherEvents::KelvorEvent(GenericEventKeys::OnUpgradePurchasedWithRewarded,
                               KelvorParams::New().Set("new_upgrade_level", GetLevel()).Set("upgrade_name", GetRewardName()),
                               false);
}

std::string StartUpgradeButton::GetRewardName() {
  return std::string("upgrade_") + (startType == StartType::Income ? "Income" : "Level");
}

}  // namespace KelvorCore::GenericSystems
