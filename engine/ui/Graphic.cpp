/*
 * Combines a graphic's own colour with its run-time tint and the groups' fade.
 */
#include "engine/ui/Graphic.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

Color Graphic::EffectiveColor(float groupAlpha) const {
  Color c = color * _tint;
  c.a *= groupAlpha;
  return c;
}

KV_COMPONENT(Graphic, "Graphic", KV_FIELD(color), KV_FIELD(raycastTarget))

}  // namespace engine::ui
