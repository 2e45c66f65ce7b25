#pragma once
// The scene's one directional light, shining along its transform's forward, plus the ambient
// light that fills the shadowed sides. Without an enabled Light the renderer uses a default soft
// light from the upper left front. With several, the first enabled one counts.
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/data/Registration.h"

namespace engine::render {

class Light final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Light);

  Light() = default;

  Color color = Color::white();
  float intensity = 0.58f;
  Color ambientColor{0.5f, 0.5f, 0.52f, 1.0f};

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine::render
