/*
 * Draws the image as a single quad: colour and fill decide whether anything shows, the sprite name
 * is turned into a texture, and the placement gives position, size and turn.
 */
#include "engine/ui/Image.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/ui/UIService.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

render::TextureId Image::ResolveTexture() {
  if (texture != 0 || sprite.empty()) return texture;
  // One lookup per name: the result, 0 included, is kept until sprite changes.
  if (sprite != _resolvedSprite) {
    auto* service = Engine::Instance().GetService<UIService>();
    _resolvedTexture = service != nullptr ? service->ResolveSprite(sprite) : 0;
    _resolvedSprite = sprite;
  }
  return _resolvedTexture;
}

void Image::Draw(render::Canvas2D& canvas, const UIPlacement& placement, float groupAlpha) {
  const Color c = EffectiveColor(groupAlpha);
  const float fill = Mathf::Clamp01(fillAmount);
  // Leaves before any texture lookup when nothing would show. A Simple image ignores fillAmount,
  // so it still draws at 0.
  if (c.a <= 0.0f || (type == Type::Filled && fill <= 0.0f)) return;
  render::Quad2D quad;
  // The rectangle starts at its lower corner: centre (200, 100) and size 100 x 40 give (150, 80).
  quad.rect = Rect(placement.center - placement.size * 0.5f, placement.size);
  quad.color = c;
  quad.texture = ResolveTexture();
  // Mirroring is drawn as the quad turned half-way round with its texture flipped vertically.
  if (placement.mirrored) quad.uv = Rect(0, 1, 1, -1);
  // The quad takes one radius, so uneven scales use the smaller: radius 10 at scale 2 by 3 becomes
  // 20 pixels.
  quad.cornerRadius = cornerRadius * Mathf::Min(placement.scale.x, placement.scale.y);
  quad.rotationDegrees = placement.rotationDegrees;
  if (type == Type::Filled) {
    switch (fillMethod) {
      case FillMethod::Horizontal: quad.fill = render::FillMethod::Horizontal; break;
      case FillMethod::Vertical: quad.fill = render::FillMethod::Vertical; break;
      case FillMethod::Radial360: quad.fill = render::FillMethod::Radial360; break;
    }
    quad.fillAmount = fill;
    quad.fillOrigin = fillOrigin;
    quad.fillClockwise = fillClockwise;
  }
  canvas.DrawQuad(quad);
}

// "type" names the component in data, so the image type is "imageType" there.
KV_COMPONENT(Image, "Image", KV_BASE(Graphic), KV_FIELD(sprite), KV_FIELD_AS("imageType", type), KV_FIELD(fillMethod),
             KV_FIELD(fillAmount), KV_FIELD(fillOrigin), KV_FIELD(fillClockwise), KV_FIELD(cornerRadius))

}  // namespace engine::ui
