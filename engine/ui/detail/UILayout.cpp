/*
 * Works out where UI elements land on the screen and what they inherit from canvas groups. Frames
 * are built from the root canvas down, each child's from its parent's rect and map, and group
 * state is folded in the same order. Queries about a single object climb its parents first and
 * then apply the steps from the top. PlacementOf finally turns a frame into a pixel centre, size
 * and angle. Nothing is cached here, so each call reflects the current transforms.
 */
#include "engine/ui/detail/UILayout.h"

#include <cmath>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::detail {

ElementFrame RootFrame(const Canvas& canvas, Vector2 screen) {
  const float scale = canvas.ScaleFactor(screen);
  // A 1080 x 1920 screen at scale 2 gives a 540 x 960 rect starting at (-270, -480), which the map
  // below takes to pixel (0, 0).
  const Vector2 size = screen / scale;
  // Pivot at the centre of the screen, as for any other element with a centred pivot.
  return ElementFrame{Affine2::Translation(screen * 0.5f) * Affine2::Scale({scale, scale}),
                      Rect(size * -0.5f, size)};
}

ElementFrame ChildFrame(const ElementFrame& parent, const GameObject& child) {
  const Rect& pr = parent.rect;
  Vector2 size = pr.size();
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position = pr.center();
  if (const auto* rt = child.GetComponent<RectTransform>()) {
    const Vector2 anchorMin = pr.position() + Vector2::Scale(pr.size(), rt->anchorMin);
    const Vector2 anchorMax = pr.position() + Vector2::Scale(pr.size(), rt->anchorMax);
    // With anchors at 0 and 1 the size follows the parent: a width of 540 and a sizeDelta of -40
    // give 500. Equal anchors leave sizeDelta alone as the size.
    size = anchorMax - anchorMin + rt->sizeDelta;
    pivot = rt->pivot;
    position = anchorMin + Vector2::Scale(anchorMax - anchorMin, pivot) + rt->anchoredPosition;
  }
  const Transform& t = child.transform();
  const Vector3 offset = t.localPosition();
  // Only the turn within the canvas plane is kept, read from where the rotated x axis points.
  const Vector3 axis = t.localRotation() * Vector3::right();
  const float degrees = std::atan2(axis.y, axis.x) * Mathf::Rad2Deg;
  const Vector3 scale = t.localScale();
  // Applied right to left: scale, then rotate, then move. The pivot is the local origin, so
  // scaling and turning leave it in place.
  const Affine2 local = Affine2::Translation(position + Vector2(offset.x, offset.y)) * Affine2::Rotation(degrees) *
                        Affine2::Scale({scale.x, scale.y});
  return ElementFrame{parent.toScreen * local, Rect(Vector2::Scale(pivot, size) * -1.0f, size)};
}

GroupState ApplyGroups(const GroupState& inherited, const GameObject& object) {
  GroupState s = inherited;
  for (const auto& component : object.components()) {
    const auto* g = ComponentCast<CanvasGroup>(component.get());
    if (g == nullptr || !g->enabled()) continue;
    if (g->ignoreParentGroups) {
      // Replaces the whole state, including what an earlier group on this same object contributed.
      s = GroupState{g->alpha, g->interactable, g->blocksRaycasts};
    } else {
      s.alpha *= g->alpha;
      s.interactable = s.interactable && g->interactable;
      s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
    }
  }
  return s;
}

Canvas* FindRootCanvas(const GameObject& object) {
  Canvas* root = nullptr;
  // Climbs to the top without stopping at the first canvas, so the last one found is the
  // outermost. Whether a canvas is enabled plays no part.
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
    if (auto* c = t->gameObject().GetComponent<Canvas>()) root = c;
  }
  return root;
}

namespace {
// The frame of `object`, built down from the canvas above it. Recursive rather than through a
// list of ancestors: coin bursts ask for frames inside trigger callbacks, every frame of a rush.
ElementFrame FrameBelow(const Canvas& canvas, const GameObject& object, Vector2 screen) {
  const Transform* parent = object.transform().parent();
  if (&object == &canvas.gameObject() || parent == nullptr) return RootFrame(canvas, screen);
  return ChildFrame(FrameBelow(canvas, parent->gameObject(), screen), object);
}
}  // namespace

std::optional<ElementFrame> FrameOf(const GameObject& object, Vector2 screen) {
  const Canvas* canvas = FindRootCanvas(object);
  if (canvas == nullptr) return std::nullopt;
  return FrameBelow(*canvas, object, screen);
}

GroupState GroupStateOf(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = &object.transform(); t != nullptr; t = t->parent()) chain.push_back(&t->gameObject());
  GroupState s;
  // Topmost ancestor first, because a group that ignores its parents must discard only what lies
  // above it.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = ApplyGroups(s, **it);
  return s;
}

UIPlacement PlacementOf(const ElementFrame& frame) {
  const Vector2 ax = frame.toScreen.ApplyVector({1, 0});
  const Vector2 ay = frame.toScreen.ApplyVector({0, 1});
  UIPlacement p;
  p.center = frame.toScreen.Apply(frame.rect.center());
  p.scale = Vector2(ax.magnitude(), ay.magnitude());
  p.size = Vector2(Mathf::Max(0.0f, frame.rect.width) * p.scale.x, Mathf::Max(0.0f, frame.rect.height) * p.scale.y);
  p.rotationDegrees = std::atan2(ax.y, ax.x) * Mathf::Rad2Deg;
  // Negative when one axis is flipped: scale (-1, 1) gives -1. Flipping both gives 1, which is
  // just a half turn.
  p.mirrored = ax.x * ay.y - ax.y * ay.x < 0.0f;
  return p;
}

}  // namespace engine::ui::detail
