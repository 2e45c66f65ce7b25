#pragma once
// Where a UI element sits inside its parent's rectangle. Sits beside the object's Transform:
// the anchors, pivot, anchored position and size place the element's rectangle; the Transform's
// local position, z rotation and scale then move, turn and scale it about its pivot (all in
// canvas units), so tweens of Transforms work on UI unchanged. An object under a canvas without a
// RectTransform fills its parent. All geometry is computed on demand from the canvas above at the
// UI service's current screen size.
#include <array>
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/data/Registration.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(RectTransform);

  // Fractions of the parent rectangle (0,0 bottom left .. 1,1 top right).
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  // Fraction of the own rectangle that is its origin, rotation and scale centre.
  Vector2 pivot{0.5f, 0.5f};
  // Canvas units from the anchors' reference point (weighted by the pivot) to the pivot.
  Vector2 anchoredPosition;
  // Canvas units added to the distance between the anchors (the size when the anchors meet).
  Vector2 sizeDelta{100.0f, 100.0f};

  // Fills the parent: anchors 0..1, no offset, no extra size.
  void SetStretch();

  // The own rectangle in canvas units with the pivot at the origin (before the Transform's
  // scale). Zero when the element is not under a canvas.
  Rect rect() const;
  // Corners in screen pixels (origin bottom left): bottom left, top left, top right, bottom
  // right. All zero when the element is not under a canvas.
  std::array<Vector2, 4> GetScreenCorners() const;
  // The bounding box of the corners, pixels.
  Rect screenRect() const;
  // The pivot in screen pixels.
  Vector2 screenPivot() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // A screen point in this element's own units, relative to its pivot (the space its children's
  // Transform local positions are in when their anchors meet at this pivot). None when the
  // element is not under a canvas or is scaled to nothing.
  std::optional<Vector2> ScreenToLocalPoint(Vector2 screenPoint) const;
  Vector2 LocalToScreenPoint(Vector2 localPoint) const;

  // The root canvas this element is laid out in, or nullptr. Transient.
  Canvas* rootCanvas() const;
};

}  // namespace engine::ui
