#pragma once
// A 2-D rectangle from a corner (x, y) and a size, in whatever units its owner uses (canvas
// pixels, viewport fractions). A negative size is allowed; the min/max getters sort the edges.
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(Vector2 position, Vector2 size) : Rect(position.x, position.y, size.x, size.y) {}
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  constexpr float xMin() const { return width < 0.0f ? x + width : x; }
  constexpr float xMax() const { return width < 0.0f ? x : x + width; }
  constexpr float yMin() const { return height < 0.0f ? y + height : y; }
  constexpr float yMax() const { return height < 0.0f ? y : y + height; }
  constexpr Vector2 position() const { return {x, y}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }

  // Min edges inclusive, max edges exclusive, so rectangles that tile never both claim a point.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // True when the interiors overlap (touching edges do not count).
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }
};

constexpr bool operator==(const Rect& a, const Rect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace engine
