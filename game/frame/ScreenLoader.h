#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"

namespace KelvorCore::Scripts {

// The loading scene: shows its canvas, waits (the remote "mt_delay_first_loading_duration" when
// canDelay is set, else delayTime seconds) and loads targetSceneName. Either delay is held to 0
// to DesignerValue::kMaxScreenSeconds, with a warning: a loading screen must end.
class ScreenLoader : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ScreenLoader);

  std::string targetSceneName = "GameScene";
  float delayTime = 5.0f;  // seconds
  bool canDelay = false;
  engine::Ref<engine::GameObject> canvasGO;

 protected:
  void Start() override;

 private:
  engine::Routine LoadScene();
};

}  // namespace KelvorCore::Scripts
