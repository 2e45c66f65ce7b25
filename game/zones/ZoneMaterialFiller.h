#pragma once
// Shows a zone's progress in a float property of a renderer's material, at once or eased.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/zones/ZoneComponentBase.h"

namespace KelvorCore::GenericSystems {

class ZoneMaterialFiller : public ZoneComponentBase {
 public:
  KV_COMPONENT_TYPE(ZoneMaterialFiller);

  std::string fillAmountKey = "_FillAmount";
  engine::Ref<engine::render::MeshRenderer> meshRenderer;
  // Our renderers carry one material: only index 0 names one.
  int32_t materialIndex = 0;
  bool useSmooth = false;
  float smoothSpeed = 10.0f;

  // The renderer's material at materialIndex, found at creation; nullptr when there is none.
  // Transient.
  engine::render::Material* TargetMaterial() const;

  void ResetFillImage();
  void UpdateFillImage();
  void UpdateFillImageFixed();
  void Fill(float delta);

 protected:
  void FindZone() override;

 private:
  bool _hasTarget = false;
};

}  // namespace KelvorCore::GenericSystems
