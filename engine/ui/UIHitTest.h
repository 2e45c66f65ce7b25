#pragma once
// UI raycasts for gameplay: which UI elements are under a point or a finger, so touches on the
// UI can be kept from the game.
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/UIHit.h"

namespace engine::ui {

class UIHitTest {
 public:
  // Every raycast-target graphic of an active object under `screenPoint` (pixels, origin bottom
  // left) whose canvas groups block raycasts, topmost first. Objects marked for destruction are
  // not hit.
  static std::vector<UIHit> RaycastAll(Vector2 screenPoint);
  // The same into `results` (cleared first), so a caller can reuse one list without allocating.
  static void RaycastAll(Vector2 screenPoint, std::vector<UIHit>& results);
  static bool IsPointerOverUI(Vector2 screenPoint);
  // Over the UI at the position of `fingerId`'s touch this frame; false when it has none.
  static bool IsPointerOverUI(int fingerId);
};

}  // namespace engine::ui
