/*
 * Forwards gameplay's UI queries to the engine's UIService, which is added on first use, and boils
 * the hit list down to yes or no where that is all the caller asks.
 */
#include "engine/ui/UIHitTest.h"

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/ui/UIService.h"

namespace engine::ui {

namespace {
UIService& Service() { return Engine::Instance().GetOrAddService<UIService>(); }
}  // namespace

std::vector<UIHit> UIHitTest::RaycastAll(Vector2 screenPoint) {
  std::vector<UIHit> results;
  Service().RaycastAll(screenPoint, results);
  return results;
}

void UIHitTest::RaycastAll(Vector2 screenPoint, std::vector<UIHit>& results) {
  Service().RaycastAll(screenPoint, results);
}

bool UIHitTest::IsPointerOverUI(Vector2 screenPoint) {
  // One list for every query: gameplay asks on every touch move.
  static thread_local std::vector<UIHit> hits;
  Service().RaycastAll(screenPoint, hits);
  const bool over = !hits.empty();
  // Drops the Refs now instead of holding them until the next query, while the vector keeps its
  // capacity.
  hits.clear();
  return over;
}

bool UIHitTest::IsPointerOverUI(int fingerId) {
  const Touch* touch = Engine::Instance().GetOrAddService<InputService>().FindTouch(fingerId);
  return touch != nullptr && IsPointerOverUI(touch->position);
}

}  // namespace engine::ui
