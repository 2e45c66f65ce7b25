#include "engine/ui/Graphic.h"

namespace engine::ui {

Color Graphic::EffectiveColor(float groupAlpha) const {
  Color c = color * _tint;
  c.a *= groupAlpha;
  return c;
}

}  // namespace engine::ui
