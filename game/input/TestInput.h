#pragma once
// A test aid: the object follows the finger in the plane at the main camera's depth, keeping its
// own z. Listens to the input manager's move notifications from the time it is enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/render/Camera.h"
#include "game/input/InputManager.h"

namespace KelvorCore::Scripts {

class TestInput : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(TestInput);

  void MoveWithInput(engine::Object& sender, const TouchEventArgs& args);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Ref<InputManager> _inputManager;
  engine::Ref<engine::render::Camera> _camera;
};

}  // namespace KelvorCore::Scripts
