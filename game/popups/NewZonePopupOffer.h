#pragma once
// An offer whose terms designers set on a scene object: what it is called (a key of `strings`
// when one is given), how it is bought, and what claiming, declining or each unlock ad does
// (bound in data). FillWaterPopupOffer is the same offer for the water layouts.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/data/SceneEvent.h"
#include "game/frame/StringTable.h"
#include "game/popups/IPopupOffer.h"

namespace KelvorCore::GenericSystems {

class DesignerPopupOffer : public engine::Behaviour, public IPopupOffer {
 public:
  KV_COMPONENT_TYPE(DesignerPopupOffer);

  std::string offerName;
  std::string offerSprite;
  int32_t duration = 0;
  RewardedPopupButtonPurchaseType purchaseType = RewardedPopupButtonPurchaseType::Single;
  int32_t rewardedCount = 0;
  bool canPurchaseWithMoney = false;
  int32_t purchaseMoneyAmount = 0;
  engine::AssetRef<KelvorCore::Scripts::StringTable> strings;
  engine::SceneEvent<> DeclineAction;
  engine::SceneEvent<> ClaimAction;
  engine::SceneEvent<> OnOfferUnlockRewardedEnd;

  std::string GetOfferName() override;
  std::string GetOfferSprite() override { return offerSprite; }
  Callback OnOfferDeclinedAction() override { return [this] { DeclineAction.Invoke(); }; }
  Callback OnOfferClaimedAction() override { return [this] { ClaimAction.Invoke(); }; }
  Callback OnOfferRewardedFinishedAction() override { return [this] { OnOfferUnlockRewardedEnd.Invoke(); }; }
  Callback OnOfferUnlockRewardedEndAction() override { return [this] { OnOfferUnlockRewardedEnd.Invoke(); }; }
  engine::GameObject* GetMySceneObject() override { return &gameObject(); }
  int32_t GetDuration() override { return duration; }
  RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() override { return purchaseType; }
  int32_t GetRewardedCountToUnlock() override { return rewardedCount; }
  bool CanPurchaseWithMoney() override { return canPurchaseWithMoney; }
  int32_t GetPurchaseMoneyAmount() override { return purchaseMoneyAmount; }

  // Layouts bind these to buttons: this offer in the mini-offer, special-offer, centred or zone
  // popup of the popup manager.
  void OpenMiniOffer();
  void OpenSpecialOffer();
  void OpenOfferCentered();
  void OpenOfferZoneCentered();
};

class NewZonePopupOffer final : public DesignerPopupOffer {
 public:
  KV_COMPONENT_TYPE(NewZonePopupOffer);
  void SetPurchaseMoneyAmount(int32_t amount) { purchaseMoneyAmount = amount; }
};

class FillWaterPopupOffer final : public DesignerPopupOffer {
 public:
  KV_COMPONENT_TYPE(FillWaterPopupOffer);
};

}  // namespace KelvorCore::GenericSystems
