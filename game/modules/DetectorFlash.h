#pragma once
// Lights a renderer up and lets the glow fade: bound to a detector's enter event, it shows the
// player the moment something walked into the box.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"

namespace KelvorCore::GenericSystems {

class DetectorFlash : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(DetectorFlash);

  engine::Ref<engine::render::MeshRenderer> flashRenderer;
  engine::Color flashColor = engine::Color::white();
  // Seconds from full glow back to none.
  float fadeDuration = 0.6f;

  void Flash();
  // 1 right after a flash, falling to 0.
  float Glow() const { return _glow; }

 protected:
  void Update() override;

 private:
  void Apply();
  float _glow = 0.0f;
};

}  // namespace KelvorCore::GenericSystems
