#pragma once
// Shows a zone's progress in a UI image's fill, at once or eased toward it.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/zones/ZoneComponentBase.h"

namespace KelvorCore::GenericSystems {

class ZoneImageFiller : public ZoneComponentBase {
 public:
  KV_COMPONENT_TYPE(ZoneImageFiller);

  engine::Ref<engine::ui::Image> fillImage;
  bool useSmooth = false;
  float smoothSpeed = 10.0f;

  void ResetFillImage();
  // Per frame and per physics step: the fill moves to collected / target cost.
  void UpdateFillImage();
  void UpdateFillImageFixed();

 private:
  void Fill(float delta);
};

}  // namespace KelvorCore::GenericSystems
