/*
 * Binds one upgrade to a card and keeps price, level, progress and buttons in step with it.
 * SetUpgradeCard does the binding. The money, direct and ad paths each run their base step and
 * report an event, while OnClaimed applies the upgrade, saves, and then refreshes the card or
 * starts the timer. For a timed upgrade, OnTimerFinished brings the buttons back, reverts the
 * upgrade and refreshes the card.
 */
#include "game/popups/UpgradeCard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/GenericEventKeys.h"
#include "game/monetization/GenericRemoteKeys.h"
#include "game/monetization/KelvorParams.h"
#include "game/monetization/PublisherEvents.h"
#include "game/monetization/PublisherExtension.h"
#include "game/monetization/UpgradeCardAdReward.h"
#include "game/popups/TimerText.h"
#include "game/upgrades/UpgradeManager.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(UpgradeCard, "UpgradeCard", KV_BASE(CardBase), KV_FIELD(timerButton), KV_FIELD(upgradeImage),
             KV_FIELD(finishProgressImage), KV_FIELD(fillImage), KV_FIELD(highlightImage), KV_FIELD(sliderRootImage),
             KV_FIELD(upgradeNameTextField), KV_FIELD(upgradeLevelTextField), KV_FIELD(durationTextField),
             KV_FIELD(strings), KV_METHOD(EnableHighlight), KV_METHOD(DisableHighlight))

namespace mon = Game::GenericSystems::MonetizationSystems;

bool UpgradeCard::EnableRewardedButton() {
  return mon::PublisherExtension::GetRemoteBool(mon::GenericRemoteKeys::EnableRewardedButtonForUpgrades,
                                                mon::DefaultValueKeys::EnableRewardedButtonForUpgrades);
}
bool UpgradeCard::EnablePriceButton() {
  return mon::PublisherExtension::GetRemoteBool(mon::GenericRemoteKeys::EnablePriceButtonForUpgrades,
                                                mon::DefaultValueKeys::EnablePriceButtonForUpgrades);
}
bool UpgradeCard::EnableNormalButton() {
  return mon::PublisherExtension::GetRemoteBool(mon::GenericRemoteKeys::EnableNormalButtonForUpgrades,
                                                mon::DefaultValueKeys::EnableNormalButtonForUpgrades);
}

void UpgradeCard::Awake() {
  SetShown(finishProgressImage, false);
  DisableHighlight();
  // With no table, or one that fails to load, _strings stays null and _levelPrefix keeps its
  // built-in word, so names fall back to upgradeText.
  if (strings.empty()) return;
  auto table = KelvorCore::Scripts::StringTable::Load(strings);
  if (!table) {
    engine::Log::Error("UpgradeCard: " + table.ErrorText(), this);
    return;
  }
  _strings = table.value();
  if (auto prefix = _strings->Find("upgrade.level_prefix")) _levelPrefix = *prefix;
}

std::string UpgradeCard::DisplayName() const {
  if (MyUpgradeBase == nullptr) return "";
  if (_strings) {
    if (auto name = _strings->Find("upgrade.name." + MyUpgradeBase->upgradeKeyName)) return *name;
  }
  return MyUpgradeBase->upgradeText;
}

void UpgradeCard::OnDestroy() {
  Unfollow();
  if (auto* timer = timerButton.get()) {
    timer->OnTimerStartedAction.Unsubscribe(_timerStarted);
    timer->OnTimerFinishedAction.Unsubscribe(_timerFinished);
  }
  CardBase::OnDestroy();
}

void UpgradeCard::Unfollow() {
  // The raw pointer is followed only while _upgradeOwner still resolves, because the manager owns
  // the upgrade. The subscriptions are cleared either way.
  if (MyUpgradeBase != nullptr && _upgradeOwner) {
    MyUpgradeBase->OnUpgradeTextChanged.Unsubscribe(_textChanged);
    MyUpgradeBase->OnUpgradeImageChanged.Unsubscribe(_imageChanged);
  }
  _textChanged = {};
  _imageChanged = {};
}

std::unique_ptr<mon::IAdReward> UpgradeCard::MakeAdReward() {
  return std::make_unique<mon::UpgradeCardAdReward<UpgradeCard>>(*this);
}

void UpgradeCard::SetUpgradeCard(UpgradeBase& targetUpgradeBase) {
  SetCard();
  // Has to run before MyUpgradeBase is overwritten; done later, it would look for the old
  // subscriptions on the new upgrade.
  Unfollow();
  MyUpgradeBase = &targetUpgradeBase;
  _upgradeOwner = engine::Ref<Behaviour>(UpgradeBase::GetUpgradeManager());
  targetUpgradeBase.OnUpgradeInit();
  PopupButtonInteractionType_ = targetUpgradeBase.GetPopupButtonInteractionType();
  // The cast goes by number, so the value the upgrade returns must use the same numbering as
  // RewardedPopupButtonPurchaseType.
  RewardedPopupButtonPurchaseType_ =
      static_cast<RewardedPopupButtonPurchaseType>(targetUpgradeBase.GetRewardedPopupPurchaseType());
  _textChanged = targetUpgradeBase.OnUpgradeTextChanged.Subscribe([this](const std::string& t) { ChangeUpgradeNameText(t); });
  _imageChanged = targetUpgradeBase.OnUpgradeImageChanged.Subscribe([this](const std::string& s) { ChangeUpgradeImage(s); });
  ChangeUpgradeImage(targetUpgradeBase.upgradeSprite);
  ChangeUpgradeNameText(DisplayName());
  // SetPrice fills CurrentUpgradePrice, which CheckUpgradeStatus needs through TryPurchase;
  // reversed, the direct button would be judged by the previous price.
  SetPrice();
  CheckUpgradeStatus();
  SetProgress();
  SetButtons();
  UpdatePurchaseButton();
}

int32_t UpgradeCard::ReachedLevel() const {
  if (MyUpgradeBase == nullptr) return 0;
  // A stored level of 12 with a cap of 10 reads as 10, so label, progress and reports do not pass
  // the cap.
  return std::min(MyUpgradeBase->UpgradeLevelContainer, MyUpgradeBase->maxReachableLevel);
}

void UpgradeCard::SetPrice() {
  if (MyUpgradeBase == nullptr) return;
  // CurrentCost is read only after CalculateCost has run. The rounded figure is both shown and
  // charged: 12.6 appears as 13 and takes 13 from the score.
  MyUpgradeBase->CalculateCost();
  CurrentUpgradePrice = static_cast<int32_t>(std::nearbyint(MyUpgradeBase->CurrentCost));
  if (auto* price = priceButton.get()) price->ChangeButtonText(std::to_string(CurrentUpgradePrice));
  ChangeUpgradeNameText(DisplayName());
  ChangeLevelText(_levelPrefix + std::to_string(ReachedLevel()));
}

bool UpgradeCard::TryPurchase() {
  if (MyUpgradeBase == nullptr) return false;
  // A level past the money limit would be charged and not given.
  if (ReachedLevel() >= MyUpgradeBase->maxLevelForMoney) return false;
  auto* money = Money();
  // A score equal to the price is enough.
  return money != nullptr && money->GameScore() >= CurrentUpgradePrice;
}

void UpgradeCard::CheckUpgradeStatus() {
  if (auto* direct = directButton.get()) direct->SetInteractable(TryPurchase());
  // Single-purchase upgrades and those for which GetSave is false stop here, so neither limit
  // below marks a button finished for them.
  if (MyUpgradeBase == nullptr || MyUpgradeBase->isSinglePurchase || !MyUpgradeBase->GetSave()) return;
  // Two limits apply in turn. With maxLevelForMoney 5 and maxReachableLevel 8, level 5 finishes
  // the direct button but leaves the ad button open; level 8 finishes that too and replaces the
  // level text with the finished mark.
  if (ReachedLevel() >= MyUpgradeBase->maxLevelForMoney) {
    if (auto* direct = directButton.get()) direct->OnFinished();
    DisableHighlight();
  }
  if (MyUpgradeBase->UpgradeLevelContainer >= MyUpgradeBase->maxReachableLevel) {
    PopupButtonBase* adButton = RewardedPopupButtonPurchaseType_ == RewardedPopupButtonPurchaseType::Multiple
                                    ? static_cast<PopupButtonBase*>(unlockRewardButton.get())
                                    : static_cast<PopupButtonBase*>(rewardedButton.get());
    if (adButton != nullptr) adButton->OnFinished();
    SetShown(finishProgressImage, true);
    if (auto* level = upgradeLevelTextField.get()) level->gameObject().SetActive(false);
    DisableHighlight();
  }
}

void UpgradeCard::SetProgress() {
  auto* fill = fillImage.get();
  if (fill == nullptr || MyUpgradeBase == nullptr) return;
  // Ads can carry the level past the money limit, so the remote switch picks the full mark. At
  // level 5, with 10 for money and 20 overall, the fill is 0.25 with ads on and 0.5 with them off.
  // A limit of 0 gives a full bar instead of a division by zero.
  const int32_t of = EnableRewardedButton() ? MyUpgradeBase->maxReachableLevel : MyUpgradeBase->maxLevelForMoney;
  fill->fillAmount = of > 0 ? static_cast<float>(ReachedLevel()) / static_cast<float>(of) : 1.0f;
}

void UpgradeCard::SetButtons() {
  CardBase::SetButtons();
  // Applied after the base has set up its buttons, so an ads-only upgrade overrides that choice.
  // Only the ad button matching the purchase type is left; type None leaves neither.
  if (MyUpgradeBase != nullptr && MyUpgradeBase->purchaseByOnlyRewarded) {
    Show(directButton, false);
    Show(priceButton, false);
    Show(rewardedButton, RewardedPopupButtonPurchaseType_ == RewardedPopupButtonPurchaseType::Single);
    Show(unlockRewardButton, RewardedPopupButtonPurchaseType_ == RewardedPopupButtonPurchaseType::Multiple);
  }
  Show(timerButton, false);
  if (PopupButtonInteractionType_ == PopupButtonInteractionType::WithTimer) {
    // SetButtons can run again on the same card; the check on _timerStarted keeps one timer event
    // from reaching the card twice.
    if (auto* timer = timerButton.get(); timer != nullptr && !_timerStarted) {
      _timerStarted = timer->OnTimerStartedAction.Subscribe([this] { OnTimerStarted(); });
      _timerFinished = timer->OnTimerFinishedAction.Subscribe([this] { OnTimerFinished(); });
    }
    SetShown(sliderRootImage, false);
    if (auto* duration = durationTextField.get()) {
      duration->gameObject().SetActive(true);
      duration->text = ToTimerText(GetDuration());
    }
  } else {
    SetShown(sliderRootImage, true);
    if (auto* duration = durationTextField.get()) duration->gameObject().SetActive(false);
  }
}

void UpgradeCard::UpdateCard() {
  SetPrice();
  CheckUpgradeStatus();
  SetProgress();
  UpdatePurchaseButton();
}

std::string UpgradeCard::GetCardName() { return MyUpgradeBase != nullptr ? MyUpgradeBase->GetNameText() : ""; }

void UpgradeCard::Report(std::string_view key, bool withRemaining) {
  // Sends upgradeText rather than the display name, so the reported name does not depend on the
  // string table. The level is read at the time of the call.
  auto params = mon::KelvorParams::New().Set("new_upgrade_level", ReachedLevel()).Set("upgrade_name", UpgradeText());
  if (withRemaining) params.Set("remaining_count", GetRemainingAdCount());
  mon::PublisherEvents::KelvorEvent(key, params, false);
}

void UpgradeCard::PurchaseWithMoney() {
  // Checked again at the purchase itself, since the score may have dropped after the buttons were
  // last refreshed.
  if (!TryPurchase()) return;
  auto* money = Money();
  if (money == nullptr) return;
  money->DecreaseScore(CurrentUpgradePrice);
  if (auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>()) {
    gameManager->CalculateScoreForSave();
  }
  CardBase::PurchaseWithMoney();
  Report(mon::GenericEventKeys::OnUpgradePurchasedWithMoney, false);
}

void UpgradeCard::PurchaseDirect() {
  CardBase::PurchaseDirect();
  Report(mon::GenericEventKeys::OnUpgradePurchasedDirect, false);
}

void UpgradeCard::OnRewardedFinished() {
  CardBase::OnRewardedFinished();
  Report(mon::GenericEventKeys::OnUpgradePurchasedWithRewarded, false);
}

void UpgradeCard::OnUnlockRewardedFinished() {
  CardBase::OnUnlockRewardedFinished();
  Report(mon::GenericEventKeys::OnUpgradeUnlockRewarded, true);
}

void UpgradeCard::OnClaimed() {
  CardBase::OnClaimed();
  DisableHighlight();
  // The upgrade is applied before the save; the other way round, the save would be written without
  // it.
  if (MyUpgradeBase != nullptr) MyUpgradeBase->OnUpgraded();
  if (auto* gameManager = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>()) {
    gameManager->SaveActiveSaveData();
  }
  OnClaimAction.Raise();
  if (PopupButtonInteractionType_ == PopupButtonInteractionType::WithTimer) {
    // StartTimer raises its started event at once, which reaches OnTimerStarted through the
    // subscription made in SetButtons and hides the purchase buttons. This branch leaves the
    // refresh to OnTimerFinished.
    if (auto* timer = timerButton.get()) timer->StartTimer(GetDuration());
  } else {
    UpdateCard();
  }
}

void UpgradeCard::OnTimerStarted() {
  Show(directButton, false);
  Show(priceButton, false);
  Show(rewardedButton, false);
  Show(unlockRewardButton, false);
  Show(timerButton, true);
}

void UpgradeCard::OnTimerFinished() {
  // The money button comes back as the card had it (price when payable with money, else the
  // free button when no ad button is shown).
  if (EnablePriceButton()) {
    if (CanPurchaseWithMoney()) {
      Show(priceButton, true);
    } else if (!_hasButton) {
      Show(directButton, true);
    }
  }
  if (RewardedPopupButtonPurchaseType_ != RewardedPopupButtonPurchaseType::Single) {
    if (EnableRewardedButton()) Show(unlockRewardButton, true);
  } else {
    if (EnableRewardedButton()) Show(rewardedButton, true);
    // For an ads-only upgrade this hides the money buttons shown above and shows the ad button
    // whatever the remote switch says.
    if (MyUpgradeBase != nullptr && MyUpgradeBase->purchaseByOnlyRewarded) {
      Show(directButton, false);
      Show(priceButton, false);
      Show(rewardedButton, true);
    }
  }
  Show(timerButton, false);
  // Reverted before UpdateCard, which would otherwise show price and level from the boosted state.
  if (MyUpgradeBase != nullptr) MyUpgradeBase->RevertUpgrade();
  UpdateCard();
}

std::string UpgradeCard::GetName() { return UpgradeText(); }
std::string UpgradeCard::GetSprite() { return MyUpgradeBase != nullptr ? MyUpgradeBase->upgradeSprite : ""; }
int32_t UpgradeCard::GetDuration() {
  // The cast drops any fraction, so 30.9 becomes 30.
  return MyUpgradeBase != nullptr ? static_cast<int32_t>(MyUpgradeBase->UpgradeDuration()) : 0;
}

void UpgradeCard::ChangeUpgradeImage(const std::string& sprite) {
  if (auto* image = upgradeImage.get()) image->sprite = sprite;
}
void UpgradeCard::ChangeUpgradeNameText(const std::string& text) {
  if (auto* label = upgradeNameTextField.get()) label->text = text;
}
void UpgradeCard::ChangeLevelText(const std::string& text) {
  if (auto* label = upgradeLevelTextField.get()) label->text = text;
}

}  // namespace KelvorCore::GenericSystems
