#pragma once
// A UTF-8 label aligned inside its rectangle, with an optional outline. Text does not wrap;
// '\n' starts a new line.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"

namespace engine::ui {

enum class TextAnchor : uint8_t {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
KV_ENUM_NAMES(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)

class Text final : public Graphic {
 public:
  KV_COMPONENT_TYPE(Text);

  Text() { color = Color::black(); }

  std::string text;
  float fontSize = 36.0f;  // line height in canvas units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  float outlineWidth = 0.0f;  // canvas units, 0 for none
  Color outlineColor = Color::black();

  void Draw(render::Canvas2D& canvas, const UIPlacement& placement, float groupAlpha) override;
};

}  // namespace engine::ui
