#pragma once
// Screen-space 2D drawing, used by the UI canvas and debug overlays. Coordinates are pixels of
// the current framebuffer with the origin at the bottom left. Everything drawn through a
// Canvas2D appears over the 3D scene, in call order (later calls on top).
#include <cstdint>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/data/EnumNames.h"

namespace engine::render {

// A texture owned by the renderer; 0 is "none" (a plain colour).
using TextureId = uint32_t;

enum class FillMethod : uint8_t { None, Horizontal, Vertical, Radial360 };
enum class HorizontalAlign : uint8_t { Left, Center, Right };
enum class VerticalAlign : uint8_t { Top, Middle, Bottom };
KV_ENUM_NAMES(HorizontalAlign, Left, Center, Right)
KV_ENUM_NAMES(VerticalAlign, Top, Middle, Bottom)

struct Quad2D {
  Rect rect;                         // pixels
  Color color = Color::white();      // multiplied with the texture
  TextureId texture = 0;
  Rect uv{0, 0, 1, 1};
  float cornerRadius = 0;            // pixels, rounded corners
  FillMethod fill = FillMethod::None;
  float fillAmount = 1;              // 0..1, the visible part for a fill method
  int fillOrigin = 0;                // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top;
                                     // radial: 0 bottom, 1 right, 2 top, 3 left
  bool fillClockwise = true;
  float rotationDegrees = 0;         // about the rect centre, counter-clockwise
};

// A draw call borrows its text: `text` must stay valid until DrawText returns (a canvas that
// keeps the call copies it), so drawing a label takes no copy of its string each frame.
struct Text2D {
  std::string_view text;             // UTF-8; '\n' breaks lines
  Rect box;                          // pixels; text is aligned inside it
  float pixelSize = 32;              // line height in pixels
  Color color = Color::black();
  HorizontalAlign horizontal = HorizontalAlign::Center;
  VerticalAlign vertical = VerticalAlign::Middle;
  float outlineWidth = 0;            // pixels, 0 for none
  Color outlineColor = Color::black();
};

class Canvas2D {
 public:
  virtual ~Canvas2D() = default;
  virtual void DrawQuad(const Quad2D& quad) = 0;
  virtual void DrawText(const Text2D& text) = 0;
  // Size in pixels of `text` at `pixelSize` (widest line, line count times line height).
  virtual Vector2 MeasureText(std::string_view text, float pixelSize) = 0;
  // Framebuffer size in pixels.
  virtual Vector2 size() const = 0;
};

}  // namespace engine::render
