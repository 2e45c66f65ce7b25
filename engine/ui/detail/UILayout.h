#pragma once
// Engine-internal: layout of UI elements and the pre-order walk over a canvas shared by drawing
// and hit testing.
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/math/Rect.h"
#include "engine/ui/detail/Affine2.h"

namespace engine::ui {
class Canvas;
struct UIPlacement;
}  // namespace engine::ui

namespace engine::ui::detail {

// An element's own rectangle (canvas units, pivot at the origin) and the map from it to pixels.
struct ElementFrame {
  Affine2 toScreen;
  Rect rect;
};

// What a node inherits from the canvas groups above it (and its own).
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

ElementFrame RootFrame(const Canvas& canvas, Vector2 screenPixels);
ElementFrame ChildFrame(const ElementFrame& parent, const GameObject& child);
// Applies the enabled canvas groups of `object` to what it inherited.
GroupState ApplyGroups(const GroupState& inherited, const GameObject& object);
// The outermost canvas above (or on) `object`, or nullptr.
Canvas* FindRootCanvas(const GameObject& object);
// The frame of an element under a canvas, walking up to it; none when there is no canvas.
std::optional<ElementFrame> FrameOf(const GameObject& object, Vector2 screenPixels);
// Group state of `object` from every group above it.
GroupState GroupStateOf(const GameObject& object);
UIPlacement PlacementOf(const ElementFrame& frame);

// Calls visit(object, frame, groups) for the canvas object and every active object below it,
// parents before children, siblings in order.
template <class F>
void VisitNode(GameObject& object, const ElementFrame& frame, const GroupState& inherited, F& visit) {
  const GroupState groups = ApplyGroups(inherited, object);
  visit(object, frame, groups);
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    GameObject& child = t.GetChild(i).gameObject();
    if (!child.activeInHierarchy()) continue;
    VisitNode(child, ChildFrame(frame, child), groups, visit);
  }
}
template <class F>
void VisitCanvas(GameObject& canvasObject, const ElementFrame& root, F visit) {
  if (!canvasObject.activeInHierarchy()) return;
  VisitNode(canvasObject, root, GroupState{}, visit);
}

}  // namespace engine::ui::detail
