#pragma once
// Starts both reporters when its object is created: first the play-time reporter (which creates
// the stored player id), then the event reporter's send loop, each with the application id and
// authorization key. Fields left empty take their values from KelvorPlatformSettings, where the
// key belongs: scene files never hold it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace KelvorCore::Scripts {

class KelvorPlatformManager : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(KelvorPlatformManager);

  std::string AppID;
  std::string AuthorizationKey;
  bool canAddComManager = true;
  bool canAddAnalytics = true;

 protected:
  void Awake() override;
};

}  // namespace KelvorCore::Scripts
