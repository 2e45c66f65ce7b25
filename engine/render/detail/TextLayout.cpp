/*
 * Measures text and turns it into glyph quads. Text is split at '\n', and each line is then
 * decoded from UTF-8 and walked with a pen that kerning and advances move. With a font, measuring
 * and placing share that walk, so the width used for alignment is the width the glyphs take.
 * LayoutText passes over the text twice: once to count lines for the vertical alignment, then to
 * append the quads.
 */
#include "engine/render/detail/TextLayout.h"

#include <algorithm>

#include "engine/render/detail/Utf8.h"

namespace engine::render::detail {
namespace {

// Calls line(begin, end) for each '\n'-separated line, then returns the line count.
template <class F>
int ForEachLine(std::string_view text, F line) {
  if (text.empty()) return 0;
  int count = 0;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('\n', start);
    line(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    ++count;
    if (end == std::string_view::npos) return count;
    // After a trailing newline start equals the size, so one more, empty line follows: "a\n"
    // counts as 2 lines.
    start = end + 1;
  }
}

bool Drawn(char32_t cp) { return cp >= 0x20 && cp != 0x7F; }

// Calls glyph(index, penX) for every drawn character of one line; returns the line's width.
template <class F>
float WalkLine(const Font& font, std::string_view line, float pixelSize, F glyph) {
  float pen = 0;
  int previous = -1;
  for (size_t i = 0; i < line.size();) {
    const char32_t cp = NextCodepoint(line, i);
    if (!Drawn(cp)) continue;
    const int index = font.GlyphIndex(cp);
    // Kerning belongs to the pair, so it shifts the pen before the glyph is placed. Skipped
    // characters leave previous as it was, so the glyphs on either side of one still kern.
    if (previous >= 0) pen += font.Kerning(previous, index, pixelSize);
    glyph(index, pen);
    pen += font.Advance(index, pixelSize);
    previous = index;
  }
  return pen;
}

float LineWidth(const Font* font, std::string_view line, float pixelSize) {
  if (font != nullptr) return WalkLine(*font, line, pixelSize, [](int, float) {});
  float width = 0;
  for (size_t i = 0; i < line.size();) {
    if (Drawn(NextCodepoint(line, i))) width += 0.5f * pixelSize;
  }
  return width;
}

}  // namespace

Vector2 MeasureText(const Font* font, std::string_view text, float pixelSize) {
  float widest = 0;
  const int lines = ForEachLine(text, [&](std::string_view line) {
    widest = std::max(widest, LineWidth(font, line, pixelSize));
  });
  return {widest, static_cast<float>(lines) * pixelSize};
}

void LayoutText(const Font& font, GlyphAtlas& atlas, std::string_view text, float pixelSize, const Rect& box,
                HorizontalAlign horizontal, VerticalAlign vertical, std::vector<GlyphQuad>& out) {
  const int lines = ForEachLine(text, [](std::string_view) {});
  const float total = static_cast<float>(lines) * pixelSize;
  float top = box.yMax();
  // A box from 0 to 100 with 40 of text gives top = 100 - 30 = 70. Text taller than the box makes
  // the slack negative and overhangs equally at both ends.
  if (vertical == VerticalAlign::Middle) top = box.yMax() - (box.yMax() - box.yMin() - total) * 0.5f;
  if (vertical == VerticalAlign::Bottom) top = box.yMin() + total;
  // Bitmap sizes and offsets in the atlas are at kSdfPixelSize and need this factor; advances and
  // kerning already come at pixelSize.
  const float k = pixelSize / Font::kSdfPixelSize;
  const float width = box.xMax() - box.xMin();
  int lineIndex = 0;
  ForEachLine(text, [&](std::string_view line) {
    float left = box.xMin();
    if (horizontal != HorizontalAlign::Left) {
      const float slack = width - LineWidth(&font, line, pixelSize);
      left += horizontal == HorizontalAlign::Center ? slack * 0.5f : slack;
    }
    const float baseline = top - static_cast<float>(lineIndex) * pixelSize - font.ascentFraction() * pixelSize;
    WalkLine(font, line, pixelSize, [&](int glyph, float pen) {
      const GlyphAtlas::Entry& e = atlas.Get(glyph);
      // A glyph without a bitmap adds no quad, but WalkLine still advances the pen past it.
      if (e.width == 0) return;
      const float w = static_cast<float>(e.width) * k;
      const float h = static_cast<float>(e.height) * k;
      const float glyphTop = baseline - e.yoff * k;
      out.push_back({Rect(left + pen + e.xoff * k, glyphTop - h, w, h), static_cast<float>(e.x),
                     static_cast<float>(e.y), static_cast<float>(e.x + e.width), static_cast<float>(e.y + e.height), &e});
    });
    ++lineIndex;
  });
}

}  // namespace engine::render::detail
