#pragma once
// The root of a screen-space UI: everything below it is laid out in canvas units (reference
// pixels) and drawn over the 3D scene. The canvas scales its units to the screen so that a layout
// made for `referenceResolution` fits any screen: by width (match 0), by height (match 1), or a
// blend between them in log space.
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"
#include "engine/data/Registration.h"

namespace engine::ui {

class Canvas final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Canvas);

  Vector2 referenceResolution{1080.0f, 1920.0f};
  float matchWidthOrHeight = 0.0f;  // 0 scales by width, 1 by height
  int sortingOrder = 0;             // canvases with higher values draw on top
  // Sprite pixels per canvas unit, kept for layouts that size sprites by their pixels; this
  // engine's images are sized by their rectangles, so nothing drawn depends on it.
  float referencePixelsPerUnit = 100.0f;

  // Screen pixels per canvas unit on a screen of `screenPixels`.
  float ScaleFactor(Vector2 screenPixels) const;
  // The same for the current screen size of the UI service.
  float scaleFactor() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::ui
