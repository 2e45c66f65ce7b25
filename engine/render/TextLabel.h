#pragma once
// Text placed in the world (tray values, prices over zones). The text's anchor is the object's
// position; it reads along the object's right and up axes, or faces the camera.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/Canvas2D.h"
#include "engine/data/Registration.h"

namespace engine::render {

namespace detail {
class SceneCollector;
}

class TextLabel final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(TextLabel);

  explicit TextLabel(std::string text = {}) : text(std::move(text)) {}

  std::string text;               // UTF-8; '\n' breaks lines
  float characterSize = 0.6f;     // line height in world units (times the object's scale)
  Color color = Color::white();
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  bool faceCamera = true;         // turn to the camera every frame, staying upright on screen
  float outlineWidth = 0.0f;      // world units (times the object's scale), 0 for none
  Color outlineColor = Color::black();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class RenderService;
  friend class detail::SceneCollector;
  int _registryIndex = -1;
};

}  // namespace engine::render
