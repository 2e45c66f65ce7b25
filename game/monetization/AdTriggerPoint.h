#pragma once
// A trigger volume on the track that asks for an interstitial while an object carrying
// IInterAdTriggerTarget is inside it and the ads manager allows one; leaving the volume cancels
// the request at its next check.
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"

namespace Game::GenericSystems::MonetizationSystems {

class AdTriggerPoint final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AdTriggerPoint);

  static constexpr float kCheckIntervalSeconds = 0.5f;

  // Remote "mt_enable_inter_ad_on_ad_trigger_point", off by default.
  bool EnableInterAds() const;
  bool IsPlayerTriggered() const { return _isPlayerTriggered; }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine CheckRoutine();

  bool _isPlayerTriggered = false;
};

}  // namespace Game::GenericSystems::MonetizationSystems
