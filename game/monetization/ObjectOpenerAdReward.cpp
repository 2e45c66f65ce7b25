/*
 * Opens and closes objects as the reward for a watched ad. CheckAd hands this object to the
 * manager, which reports the result through the three OnReward methods; with no manager the reward
 * is granted at once.
 */
#include "game/monetization/ObjectOpenerAdReward.h"

#include "engine/data/ComponentRegistry.h"
#include "game/monetization/AdsManager.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(ObjectOpenerAdReward, "ObjectOpenerAdReward", KV_FIELD(rewardName), KV_FIELD(destroyOnPurchase),
             KV_FIELD(openOnPurchase), KV_FIELD(closeOnPurchase), KV_FIELD(OnComplete), KV_FIELD(OnFailed),
             KV_FIELD(OnSkipped), KV_FIELD(dontDestroyObject), KV_METHOD(CheckAd))

void ObjectOpenerAdReward::CheckAd() {
  if (AdsManager* ads = AdsManager::Instance()) {
    ads->PlayRewardedAd(*this);
  } else {
    OnReward();
  }
}

void ObjectOpenerAdReward::OnReward() {
  OnComplete.Invoke();
  for (const auto& object : openOnPurchase) {
    if (auto* o = object.get()) o->SetActive(true);
  }
  // Closing comes after opening, so an object in both lists ends inactive.
  for (const auto& object : closeOnPurchase) {
    if (auto* o = object.get()) o->SetActive(false);
  }
  // Success needs destroyOnPurchase as well; failure and skipping destroy the object unless
  // dontDestroyObject is set.
  if (destroyOnPurchase && !dontDestroyObject) engine::Destroy(gameObject());
}

void ObjectOpenerAdReward::OnRewardFailed() {
  OnFailed.Invoke();
  if (!dontDestroyObject) engine::Destroy(gameObject());
}

void ObjectOpenerAdReward::OnRewardSkipped() {
  OnSkipped.Invoke();
  if (!dontDestroyObject) engine::Destroy(gameObject());
}

void ObjectOpenerAdReward::OnDestroy() {
  // The manager keeps a plain pointer to its last requester, which must not outlive this object.
  if (AdsManager* ads = AdsManager::Instance()) ads->ForgetAdReward(*this);
}

}  // namespace Game::GenericSystems::MonetizationSystems
