#pragma once
// A coloured rectangle, optionally textured with a sprite, with rounded corners and partial
// (filled) display for bars, timers and wheels.
#include <string>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Graphic.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"

namespace engine::ui {

class Image final : public Graphic {
 public:
  KV_COMPONENT_TYPE(Image);

  enum class Type : uint8_t { Simple, Filled };
  enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

  // Sprite asset name, resolved to a texture by the UI service's sprite resolver; empty for a
  // plain colour.
  std::string sprite;
  // A texture given directly; when not 0 it wins over `sprite`. Owned by the renderer.
  render::TextureId texture = 0;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1.0f;  // 0..1, clamped when drawn
  // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  float cornerRadius = 0.0f;  // canvas units

  void Draw(render::Canvas2D& canvas, const UIPlacement& placement, float groupAlpha) override;

 private:
  render::TextureId ResolveTexture();
  std::string _resolvedSprite;
  render::TextureId _resolvedTexture = 0;
};

KV_ENUM_NAMES(Image::Type, Simple, Filled)
KV_ENUM_NAMES(Image::FillMethod, Horizontal, Vertical, Radial360)

}  // namespace engine::ui
