#pragma once
// A Canvas2D that draws nothing but measures text exactly as the GPU canvas does, for the null
// backend: UI layout and its tests run headless with the real font metrics. It counts what it
// was asked to draw, which lets tests see that a widget drew at all.
#include <memory>

#include "engine/render/Canvas2D.h"

namespace engine::render {

class Font;

class NullCanvas2D final : public Canvas2D {
 public:
  // `font` may be null (text then measures with a fixed advance of half the pixel size).
  NullCanvas2D(std::shared_ptr<const Font> font, Vector2 size);

  void DrawQuad(const Quad2D& quad) override;
  void DrawText(const Text2D& text) override;
  Vector2 MeasureText(std::string_view text, float pixelSize) override;
  Vector2 size() const override { return _size; }

  void SetSize(Vector2 size) { _size = size; }
  int quadCount() const { return _quads; }
  int textCount() const { return _texts; }
  // Starts counting again (the service does this every frame).
  void ResetCounts() { _quads = _texts = 0; }

 private:
  std::shared_ptr<const Font> _font;
  Vector2 _size;
  int _quads = 0;
  int _texts = 0;
};

}  // namespace engine::render
