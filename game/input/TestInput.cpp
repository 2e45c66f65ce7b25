/*
 * Moves its object to the world point under the finger. Awake looks up the input manager and the
 * camera, OnEnable hooks the manager's move event, and each move is then projected through the
 * camera.
 */
#include "game/input/TestInput.h"

#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void TestInput::RegisterType(engine::ComponentType<TestInput>& type) { type.Describe("TestInput"); }

void TestInput::Awake() {
  // Looked up once, before OnEnable needs it; without a manager at this point OnEnable subscribes
  // nothing.
  _inputManager = engine::FindObjectOfType<InputManager>();
  _camera = engine::render::Camera::main();
}

void TestInput::OnEnable() {
  InputManager* input = _inputManager.get();
  if (input == nullptr) return;
  // Never unsubscribed, so the handler must outlive this component safely.
  engine::Ref<TestInput> self(this);
  input->OnPerformingTouch.Subscribe([self](engine::Object& sender, const TouchEventArgs& args) {
    if (TestInput* test = self.get()) test->MoveWithInput(sender, args);
  });
}

void TestInput::MoveWithInput(engine::Object&, const TouchEventArgs& args) {
  engine::render::Camera* camera = _camera.get();
  if (camera == nullptr) return;
  // A camera at z = -10 gives a depth of 10, its distance to the plane z = 0.
  const float depth = -camera->transform().position().z;
  const engine::Vector3 world = camera->ScreenToWorldPoint({args.Position().x, args.Position().y, depth});
  const engine::Vector3 own = transform().position();
  transform().SetPosition({world.x, world.y, own.z});
}

}  // namespace KelvorCore::Scripts
