#pragma once
// A TrueType font (or one face of a collection), read once and shared: metrics for layout and
// signed-distance-field glyph bitmaps for the atlas. Immutable after loading, so every render
// service and canvas of the process can share one instance.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector2.h"

struct stbtt_fontinfo;

namespace engine::render {

class Font {
 public:
  // Glyph bitmaps are made at this pixel size and scaled when drawn; the distance field spans
  // kSdfPadding pixels on each side of the outline (the reach of outlines, in those pixels).
  static constexpr float kSdfPixelSize = 48.0f;
  static constexpr int kSdfPadding = 8;
  static constexpr uint8_t kSdfOnEdge = 128;
  // SDF value change per SDF pixel away from the outline (0..255 scale).
  static constexpr float kSdfPerPixel = 128.0f / kSdfPadding;

  // Loads `path` (a .ttf, or face `faceIndex` of a .ttc). Fonts stay cached for the process, so
  // loading the same face again is free. nullptr with `error` set when the file is missing or
  // not a font.
  static std::shared_ptr<const Font> Load(const std::string& path, int faceIndex, std::string* error = nullptr);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // 0 (the font's "missing" box) for characters the font lacks.
  int GlyphIndex(char32_t codepoint) const;
  // Horizontal metrics in pixels for text whose line height is `pixelSize`.
  float Advance(int glyph, float pixelSize) const;
  float Kerning(int leftGlyph, int rightGlyph, float pixelSize) const;
  // Distance from the top of a line to its baseline, as a fraction of the line height.
  float ascentFraction() const { return _ascentFraction; }

  struct SdfBitmap {
    int width = 0;
    int height = 0;
    int xoff = 0;  // SDF pixels from the pen position to the bitmap's left edge
    int yoff = 0;  // SDF pixels from the baseline down to the bitmap's top edge (negative: up)
    std::vector<uint8_t> pixels;  // rows top first; empty for blank glyphs such as space
  };
  SdfBitmap RenderSdf(int glyph) const;

 private:
  Font() = default;
  std::vector<unsigned char> _data;
  std::unique_ptr<stbtt_fontinfo> _info;
  float _unitsToLine = 0;  // font units to line heights
  float _sdfScale = 0;
  float _ascentFraction = 0.8f;
};

}  // namespace engine::render
