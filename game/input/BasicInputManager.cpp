#include "game/input/BasicInputManager.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/UIHitTest.h"

namespace KelvorCore::Scripts {

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void BasicInputManager::RegisterType(engine::ComponentType<BasicInputManager>& type) { type.Describe("BasicInputManager"); }

bool BasicInputManager::IsRaycastHittingUIObject(engine::Vector2 position) {
  engine::ui::UIHitTest::RaycastAll(position, m_RaycastResults);
  return !m_RaycastResults.empty();
}

void BasicInputManager::Update() {
  const engine::Vector2 position = engine::Input::pointerPosition();
  // A press over the UI stops every check of the frame, so a button press never reaches play.
  if (engine::Input::pointerDownThisFrame()) {
    if (IsRaycastHittingUIObject(position)) return;
    TouchBegin.Raise(position);
  }
  if (engine::Input::pointerHeld()) {
    if (IsRaycastHittingUIObject(position)) return;
    TouchContinue.Raise(position);
  }
  if (engine::Input::pointerUpThisFrame()) {
    if (IsRaycastHittingUIObject(position)) return;
    TouchEnd.Raise(position);
  }
}

}  // namespace KelvorCore::Scripts
