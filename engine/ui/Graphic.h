#pragma once
// A UI element that draws something (an image, a text) and can be hit by touches.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/data/Registration.h"

namespace engine::render {
class Canvas2D;
}

namespace engine::ui {

// Where an element ends up on the screen, in pixels (origin bottom left).
struct UIPlacement {
  Vector2 center;
  Vector2 size;                // after every scale
  float rotationDegrees = 0;   // counter-clockwise
  Vector2 scale{1.0f, 1.0f};   // screen pixels per canvas unit along the element's own axes
  bool mirrored = false;       // an odd number of negative scales flipped it
};

class Graphic : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Graphic);

  Color color = Color::white();
  // Hit by UI raycasts (and so blocks touches from reaching gameplay).
  bool raycastTarget = true;

  // Run-time multiplier of `color`, set by a Button's colour transition; white when none.
  Color tint() const { return _tint; }
  void SetTint(Color tint) { _tint = tint; }
  // color times tint, alpha times `groupAlpha`.
  Color EffectiveColor(float groupAlpha) const;

  // Draws the element at `placement` with the canvas groups' alpha. Called by the canvas
  // drawing pass for enabled graphics of active objects.
  virtual void Draw(render::Canvas2D& canvas, const UIPlacement& placement, float groupAlpha) = 0;

 protected:
  Graphic() = default;

 private:
  Color _tint = Color::white();
};

}  // namespace engine::ui
