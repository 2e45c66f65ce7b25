/*
 * Turns quads and text into one shared vertex list, one index list and a list of draw commands.
 * Begin resets these for a frame; DrawQuad and DrawText then compute four corners per quad or
 * glyph and pass them to AddQuad, which extends the last command or opens a new one. Call order is
 * painting order, since quads are only ever appended.
 */
#include "engine/render/detail/CanvasRecorder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::render::detail {
namespace {

void Put(float* out, Color c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// Clearing keeps the vectors' capacity, so later frames of similar size need no new allocations.
void CanvasRecorder::Begin(Vector2 size) {
  _size = size;
  _vertices.clear();
  _indices.clear();
  _commands.clear();
  _glyphs = 0;
}

void CanvasRecorder::AddQuad(const CanvasVertex (&corners)[4], TextureId texture, CanvasShader shader) {
  // Indices are absolute within the frame's vertex list: the second quad has base 4 and gets 4, 5,
  // 6, 4, 6, 7.
  const auto base = static_cast<uint32_t>(_vertices.size());
  _vertices.insert(_vertices.end(), std::begin(corners), std::end(corners));
  // Only the last command is compared. Shape, glyph, shape therefore gives three commands even
  // when both shapes match, because merging across the glyph would change what covers what.
  const bool joins = !_commands.empty() && _commands.back().shader == shader &&
                     (shader == CanvasShader::Glyph || _commands.back().texture == texture);
  if (!joins) _commands.push_back({texture, shader, static_cast<int>(_indices.size()), 0});
  _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  _commands.back().indexCount += 6;
}

void CanvasRecorder::DrawQuad(const Quad2D& quad) {
  // An empty fill draws nothing, so it is dropped before it can split a batch.
  if (quad.fill != FillMethod::None && quad.fillAmount <= 0.0f) return;
  const Rect& r = quad.rect;
  const Vector2 centre = r.center();
  const float hw = std::abs(r.width) * 0.5f;
  const float hh = std::abs(r.height) * 0.5f;
  // A 40 by 20 rect has half sizes 20 and 10, so a radius of 15 becomes 10 and the ends turn into
  // half circles.
  const float radius = std::clamp(quad.cornerRadius, 0.0f, std::min(hw, hh));
  const float angle = quad.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  // Corners counter-clockwise from the bottom left, with their uv corners.
  const float lx[4] = {-hw, hw, hw, -hw};
  const float ly[4] = {-hh, -hh, hh, hh};
  const float u[4] = {quad.uv.xMin(), quad.uv.xMax(), quad.uv.xMax(), quad.uv.xMin()};
  const float v[4] = {quad.uv.yMin(), quad.uv.yMin(), quad.uv.yMax(), quad.uv.yMax()};
  CanvasVertex corners[4];
  for (int i = 0; i < 4; ++i) {
    CanvasVertex& vert = corners[i];
    vert.position[0] = centre.x + lx[i] * c - ly[i] * s;
    vert.position[1] = centre.y + lx[i] * s + ly[i] * c;
    vert.uv[0] = u[i];
    vert.uv[1] = v[i];
    Put(vert.color, quad.color);
    // The unrotated offset lets the fragment shader measure rounded corners and fills without
    // knowing the angle.
    vert.local[0] = lx[i];
    vert.local[1] = ly[i];
    vert.shape[0] = hw;
    vert.shape[1] = hh;
    vert.shape[2] = radius;
    vert.shape[3] = 0.0f;
    vert.fill[0] = static_cast<float>(quad.fill);
    vert.fill[1] = std::min(quad.fillAmount, 1.0f);
    vert.fill[2] = static_cast<float>(quad.fillOrigin);
    vert.fill[3] = quad.fillClockwise ? 1.0f : 0.0f;
    Put(vert.outline, Color::clear());
  }
  AddQuad(corners, quad.texture, quad.fill != FillMethod::None ? CanvasShader::FilledShape : CanvasShader::Shape);
}

void CanvasRecorder::DrawText(const Text2D& text) {
  if (_font == nullptr || _atlas == nullptr || text.text.empty() || text.pixelSize <= 0.0f) return;
  // The layout buffer is a member reused between calls, so it must be emptied before LayoutText
  // fills it.
  _layout.clear();
  LayoutText(*_font, *_atlas, text.text, text.pixelSize, text.box, text.horizontal, text.vertical, _layout);
  // One screen pixel in distance-field units, at this size.
  const float sdfPerScreenPixel = Font::kSdfPixelSize / text.pixelSize * Font::kSdfPerPixel / 255.0f;
  // Half a pixel on either side of the edge makes the blend one screen pixel wide. Halving the
  // text size doubles this value.
  const float smoothing = 0.5f * sdfPerScreenPixel;
  // A wider outline lowers the threshold, reaching further out from the glyph; the floor of 0.02
  // keeps it above zero.
  const float edge =
      text.outlineWidth > 0.0f ? std::max(0.02f, 0.5f - text.outlineWidth * sdfPerScreenPixel) : 0.5f;
  // Without an outline the "outline" colour is the fill, so edges do not darken.
  const Color outline = text.outlineWidth > 0.0f ? text.outlineColor : text.color;
  for (const GlyphQuad& g : _layout) {
    const float x0 = g.rect.xMin(), x1 = g.rect.xMax(), y0 = g.rect.yMin(), y1 = g.rect.yMax();
    const float px[4] = {x0, x1, x1, x0};
    const float py[4] = {y0, y0, y1, y1};
    const float pu[4] = {g.u0, g.u1, g.u1, g.u0};
    // The bottom corners take v1 because atlas rows run opposite to the canvas's upward y.
    const float pv[4] = {g.v1, g.v1, g.v0, g.v0};
    CanvasVertex corners[4];
    for (int i = 0; i < 4; ++i) {
      CanvasVertex& vert = corners[i];
      vert.position[0] = px[i];
      vert.position[1] = py[i];
      vert.uv[0] = pu[i];
      vert.uv[1] = pv[i];
      Put(vert.color, text.color);
      vert.local[0] = vert.local[1] = 0.0f;
      vert.shape[0] = vert.shape[1] = vert.shape[2] = 0.0f;
      vert.shape[3] = 1.0f;
      vert.fill[0] = edge;
      vert.fill[1] = smoothing;
      vert.fill[2] = vert.fill[3] = 0.0f;
      Put(vert.outline, outline);
    }
    AddQuad(corners, 0, CanvasShader::Glyph);
    ++_glyphs;
  }
}

Vector2 CanvasRecorder::MeasureText(std::string_view text, float pixelSize) {
  return detail::MeasureText(_font.get(), text, pixelSize);
}

}  // namespace engine::render::detail
