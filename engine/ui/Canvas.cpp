/*
 * Registers the canvas with the UI service while it is enabled and works out its scale from the
 * screen and reference sizes.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UIService.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

float Canvas::ScaleFactor(Vector2 screen) const {
  // The logarithms below need positive ratios, so an empty size scales by 1.
  if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) {
    return 1.0f;
  }
  // A 2160 x 1920 screen against 1080 x 1920 gives logs 1 and 0; match 0.5 blends them to 0.5, a
  // scale of about 1.41.
  const float logWidth = std::log2(screen.x / referenceResolution.x);
  const float logHeight = std::log2(screen.y / referenceResolution.y);
  return std::exp2(Mathf::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
  return ScaleFactor(Engine::Instance().GetOrAddService<UIService>().screenSize());
}

void Canvas::OnEnable() { Engine::Instance().GetOrAddService<UIService>().Register(*this); }

void Canvas::OnDisable() {
  if (auto* service = Engine::Instance().GetService<UIService>()) service->Unregister(*this);
}

KV_COMPONENT(Canvas, "Canvas", KV_FIELD(referenceResolution), KV_FIELD(matchWidthOrHeight), KV_FIELD(sortingOrder),
             KV_FIELD(referencePixelsPerUnit))

}  // namespace engine::ui
