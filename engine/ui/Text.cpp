#include "engine/ui/Text.h"

#include "engine/render/Canvas2D.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

void Text::Draw(render::Canvas2D& canvas, const UIPlacement& placement, float groupAlpha) {
  const Color c = EffectiveColor(groupAlpha);
  if (c.a <= 0.0f || text.empty()) return;
  render::Text2D t;
  t.text = text;
  // Text is drawn upright: a turned label keeps its centre and size but not its angle.
  t.box = Rect(placement.center - placement.size * 0.5f, placement.size);
  t.pixelSize = fontSize * placement.scale.y;
  t.color = c;
  const int a = static_cast<int>(alignment);
  static constexpr render::HorizontalAlign kH[] = {render::HorizontalAlign::Left, render::HorizontalAlign::Center,
                                                   render::HorizontalAlign::Right};
  static constexpr render::VerticalAlign kV[] = {render::VerticalAlign::Top, render::VerticalAlign::Middle,
                                                 render::VerticalAlign::Bottom};
  t.horizontal = kH[a % 3];
  t.vertical = kV[a / 3];
  t.outlineWidth = outlineWidth * placement.scale.y;
  t.outlineColor = outlineColor;
  t.outlineColor.a *= c.a;  // a fading label takes its outline with it
  canvas.DrawText(t);
}

KV_COMPONENT(Text, "Text", KV_BASE(Graphic), KV_FIELD(text), KV_FIELD(fontSize), KV_FIELD(alignment),
             KV_FIELD(outlineWidth), KV_FIELD(outlineColor))

}  // namespace engine::ui
