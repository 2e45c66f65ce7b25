#pragma once
// A card that sells the next level of an upgrade (one of the upgrade manager's run-time copies),
// or, for a timed upgrade, a boost that its timer button counts down and then reverts. Buying
// with money charges the price through the score manager before the level goes up.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetRef.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/StringTable.h"
#include "game/popups/CardBase.h"
#include "game/popups/ICooldownTarget.h"
#include "game/popups/TimerPopupButtonBase.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeCard : public CardBase, public ICooldownTarget {
 public:
  KV_COMPONENT_TYPE(UpgradeCard);

  engine::Ref<DefaultTimerButton> timerButton;
  engine::Ref<engine::ui::Image> upgradeImage;
  engine::Ref<engine::GameObject> finishProgressImage;
  engine::Ref<engine::ui::Image> fillImage;
  engine::Ref<engine::GameObject> highlightImage;
  engine::Ref<engine::GameObject> sliderRootImage;
  engine::Ref<engine::ui::Text> upgradeNameTextField;
  engine::Ref<engine::ui::Text> upgradeLevelTextField;
  engine::Ref<engine::ui::Text> durationTextField;
  // Holds "upgrade.level_prefix", the word in front of the level ("等级 ").
  engine::AssetRef<KelvorCore::Scripts::StringTable> strings;

  engine::Event<> OnClaimAction;
  int32_t CurrentUpgradePrice = 0;
  // The bound upgrade, owned by the upgrade manager; nullptr before SetUpgradeCard.
  UpgradeBase* MyUpgradeBase = nullptr;
  PopupButtonInteractionType PopupButtonInteractionType_ = PopupButtonInteractionType::Direct;
  engine::Ref<engine::GameObject> BadgeTargetTransform;

  // Remote switches (defaults: rewarded off, price on, normal off).
  static bool EnableRewardedButton();
  static bool EnablePriceButton();
  static bool EnableNormalButton();

  void SetUpgradeCard(UpgradeBase& targetUpgradeBase);
  int32_t PriceValue() const override { return CurrentUpgradePrice; }
  void SetButtons() override;
  void UpdateCard() override;
  std::string GetCardName() override;
  void PurchaseWithMoney() override;
  void PurchaseDirect() override;
  void OnRewardedFinished() override;
  void OnUnlockRewardedFinished() override;
  void OnClaimed() override;
  // The money covers the price and the level can still be bought with money.
  bool TryPurchase() override;

  std::string GetName() override;
  std::string GetSprite() override;
  int32_t GetDuration() override;

  // The reached level: the smaller of the stored level and maxReachableLevel.
  int32_t ReachedLevel() const;
  std::string UpgradeText() const { return MyUpgradeBase != nullptr ? MyUpgradeBase->upgradeText : ""; }
  void EnableHighlight() { SetShown(highlightImage, true); }
  void DisableHighlight() { SetShown(highlightImage, false); }
  void ChangeUpgradeImage(const std::string& sprite);
  void ChangeUpgradeNameText(const std::string& text);
  void ChangeLevelText(const std::string& text);
  void SetNormalButtonStatus(bool status) { Show(directButton, status); }
  void SetBadgeTargetTransform(engine::Ref<engine::GameObject> target) { BadgeTargetTransform = std::move(target); }
  void CheckUpgradeStatus();

 protected:
  void Awake() override;
  void OnDestroy() override;
  std::unique_ptr<Game::GenericSystems::MonetizationSystems::IAdReward> MakeAdReward() override;

 private:
  static void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
  }
  void SetPrice();
  void SetProgress();
  void OnTimerStarted();
  void OnTimerFinished();
  void Report(std::string_view key, bool withRemaining);
  void Unfollow();

  // The upgrade's name for players: the table's "upgrade.name.<key>", else its upgrade text.
  std::string DisplayName() const;

  std::string _levelPrefix = "等级 ";
  std::shared_ptr<const KelvorCore::Scripts::StringTable> _strings;
  engine::Ref<Behaviour> _upgradeOwner;  // the upgrade manager that owns MyUpgradeBase
  engine::Subscription _textChanged;
  engine::Subscription _imageChanged;
  engine::Subscription _timerStarted;
  engine::Subscription _timerFinished;
};

}  // namespace KelvorCore::GenericSystems
