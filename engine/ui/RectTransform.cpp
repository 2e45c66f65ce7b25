/*
 * Answers geometry questions about one element from its frame: a rectangle in the element's own
 * units and a transform from those units to screen pixels. Local points reach the screen through
 * the transform, and screen points come back through its inverse. The frame is built anew in each
 * query, so a caller needing several answers pays for it several times.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UIService.h"
#include "engine/ui/detail/UILayout.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

namespace {
std::optional<detail::ElementFrame> Frame(const RectTransform& rt) {
  return detail::FrameOf(rt.gameObject(), Engine::Instance().GetOrAddService<UIService>().screenSize());
}
}  // namespace

void RectTransform::SetStretch() {
  // The pivot is left alone, so the element still turns and scales about the same fraction of its
  // rectangle.
  anchorMin = Vector2::zero();
  anchorMax = Vector2::one();
  anchoredPosition = Vector2::zero();
  sizeDelta = Vector2::zero();
}

Rect RectTransform::rect() const {
  const auto frame = Frame(*this);
  return frame ? frame->rect : Rect();
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  const auto frame = Frame(*this);
  if (!frame) return {};
  const Rect& r = frame->rect;
  const detail::Affine2& m = frame->toScreen;
  return {m.Apply({r.xMin(), r.yMin()}), m.Apply({r.xMin(), r.yMax()}), m.Apply({r.xMax(), r.yMax()}),
          m.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::screenRect() const {
  const auto corners = GetScreenCorners();
  // Rotation can make any corner the extreme one, so all four are compared: a 100 x 100 pixel
  // square turned 45 degrees gives a box about 141 wide.
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = Vector2::Min(lo, c);
    hi = Vector2::Max(hi, c);
  }
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Vector2 RectTransform::screenPivot() const { return LocalToScreenPoint(Vector2::zero()); }

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  const auto frame = Frame(*this);
  if (!frame) return false;
  // Testing in the element's own space handles rotation without a special case. A transform with
  // no inverse, or an empty rectangle, contains no point.
  const auto inverse = frame->toScreen.Inverse();
  return inverse && frame->rect.width > 0 && frame->rect.height > 0 &&
         frame->rect.Contains(inverse->Apply(screenPoint));
}

std::optional<Vector2> RectTransform::ScreenToLocalPoint(Vector2 screenPoint) const {
  const auto frame = Frame(*this);
  if (!frame) return std::nullopt;
  const auto inverse = frame->toScreen.Inverse();
  if (!inverse) return std::nullopt;
  return inverse->Apply(screenPoint);
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 localPoint) const {
  const auto frame = Frame(*this);
  // Zero is also a real screen position, so the result alone does not tell a caller that there was
  // no frame.
  return frame ? frame->toScreen.Apply(localPoint) : Vector2::zero();
}

Canvas* RectTransform::rootCanvas() const { return detail::FindRootCanvas(gameObject()); }

KV_COMPONENT(RectTransform, "RectTransform", KV_FIELD(anchorMin), KV_FIELD(anchorMax), KV_FIELD(pivot),
             KV_FIELD(anchoredPosition), KV_FIELD(sizeDelta))

}  // namespace engine::ui
