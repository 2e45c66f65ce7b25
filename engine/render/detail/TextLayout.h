#pragma once
// Line breaking, alignment and glyph placement shared by screen text (Canvas2D) and world text
// (TextLabel). Units are "pixels" of a line of height pixelSize, y up; world text lays out at a
// line height of 1 and scales.
#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/detail/GlyphAtlas.h"

namespace engine::render::detail {

struct GlyphQuad {
  Rect rect;                        // where the glyph's bitmap goes, y up
  float u0, v0, u1, v1;             // atlas pixels; v0 is the bitmap's top row
  const GlyphAtlas::Entry* entry;   // the glyph in the atlas (entries never move)
};

// Widest line by line count times pixelSize; (0, 0) for empty text. Without a font every
// character is taken as half a line height wide, so layouts still work when no font loaded.
Vector2 MeasureText(const Font* font, std::string_view text, float pixelSize);

// Appends the glyphs of `text` aligned in `box`.
void LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view text, float pixelSize, const Rect& box,
                HorizontalAlign horizontal, VerticalAlign vertical, std::vector<GlyphQuad>& out);

}  // namespace engine::render::detail
