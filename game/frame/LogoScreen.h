#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"

namespace KelvorCore::Scripts {

// The logo scene: after delayTime seconds it loads the scene that follows it in the build list.
class LogoScreen : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(LogoScreen);

  float delayTime = 2.0f;  // seconds

 protected:
  void Start() override;

 private:
  engine::Routine LoadNextScene();
};

}  // namespace KelvorCore::Scripts
