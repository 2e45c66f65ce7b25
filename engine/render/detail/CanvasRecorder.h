#pragma once
// The GPU backends' Canvas2D: turns quads and text into vertices during the overlays, which the
// GLES renderer then draws in one pass. Glyphs, shapes and partly filled shapes each draw with a
// shader of their own; consecutive quads of one kind share a draw call (shapes only while their
// texture stays the same; glyphs read the atlas through a second sampler).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/detail/GlyphAtlas.h"
#include "engine/render/detail/TextLayout.h"

namespace engine::render::detail {

// Laid out as the canvas shader's vertex attributes.
struct CanvasVertex {
  float position[2];  // pixels
  float uv[2];        // texture: 0..1; glyph: atlas pixels
  float color[4];
  float local[2];     // pixels from the rect's centre, before rotation
  float shape[4];     // half width, half height, corner radius, mode (0 quad, 1 glyph)
  float fill[4];      // quad: method, amount, origin, clockwise; glyph: outline edge, smoothing
  float outline[4];   // glyph outline colour
};

// The canvas shader a quad needs, in the order of the renderer's canvas programs.
enum class CanvasShader : uint8_t { Glyph, Shape, FilledShape };

struct CanvasCommand {
  TextureId texture;
  CanvasShader shader;
  int firstIndex;
  int indexCount;
};

class CanvasRecorder final : public Canvas2D {
 public:
  CanvasRecorder(std::shared_ptr<const Font> font, GlyphAtlas* atlas) : _font(std::move(font)), _atlas(atlas) {}

  void DrawQuad(const Quad2D& quad) override;
  void DrawText(const Text2D& text) override;
  Vector2 MeasureText(std::string_view text, float pixelSize) override;
  Vector2 size() const override { return _size; }

  // Starts a frame of the given size, dropping what the previous one recorded.
  void Begin(Vector2 size);
  const std::vector<CanvasVertex>& vertices() const { return _vertices; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  const std::vector<CanvasCommand>& commands() const { return _commands; }
  int glyphCount() const { return _glyphs; }

 private:
  void AddQuad(const CanvasVertex (&corners)[4], TextureId texture, CanvasShader shader);

  std::shared_ptr<const Font> _font;
  GlyphAtlas* _atlas;
  Vector2 _size;
  std::vector<CanvasVertex> _vertices;
  std::vector<uint32_t> _indices;
  std::vector<CanvasCommand> _commands;
  std::vector<GlyphQuad> _layout;
  int _glyphs = 0;
};

}  // namespace engine::render::detail
