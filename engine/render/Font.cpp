/*
 * Reads TrueType fonts through stb_truetype and hands out glyph indices, spacing and signed
 * distance field bitmaps. Load parses a face once and derives the scales that the const methods
 * use; a glyph index from GlyphIndex is then passed to Advance, Kerning and RenderSdf. The
 * library's implementation is compiled here with static linkage, so its functions stay private to
 * this translation unit.
 */
#include "engine/render/Font.h"

#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::render {

std::shared_ptr<const Font> Font::Load(const std::string& path, int faceIndex, std::string* error) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, int>, std::shared_ptr<const Font>> cache;
  // Held through the whole load, so two threads asking for the same face read the file once.
  // Failures are not cached and a later call tries again, while a loaded font stays in the cache
  // for the rest of the process.
  const std::lock_guard lock(mutex);
  const auto key = std::make_pair(path, faceIndex);
  if (auto it = cache.find(key); it != cache.end()) return it->second;

  auto fail = [&](const std::string& why) -> std::shared_ptr<const Font> {
    if (error != nullptr) *error = "font " + path + ": " + why;
    return nullptr;
  };
  // Opening at the end makes tellg return the file size; seekg(0) then goes back before the read.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return fail("cannot open the file");
  std::shared_ptr<Font> font(new Font());
  // One read of the whole file: the CJK font is 5 MB, which a byte-wise copy takes about 14 ms
  // of start-up to read.
  const std::streamoff size = in.tellg();
  if (size <= 0) return fail("the file is empty");
  font->_data.resize(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(font->_data.data()), size)) return fail("cannot read the file");
  const int offset = stbtt_GetFontOffsetForIndex(font->_data.data(), faceIndex);
  if (offset < 0) return fail("no face " + std::to_string(faceIndex) + " in the file");
  font->_info = std::make_unique<stbtt_fontinfo>();
  // stb_truetype keeps a pointer into _data instead of copying it, so the bytes must stay in place
  // as long as _info is used.
  if (stbtt_InitFont(font->_info.get(), font->_data.data(), offset) == 0) return fail("not a TrueType font");

  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(font->_info.get(), &ascent, &descent, &lineGap);
  if (ascent - descent <= 0) return fail("the font has no vertical metrics");
  // Descent is normally negative: ascent 800 and descent -200 give a line of 1000 units, so
  // _unitsToLine is 0.001 and _ascentFraction 0.8. The check above also keeps this from dividing
  // by zero.
  font->_unitsToLine = 1.0f / static_cast<float>(ascent - descent);
  font->_ascentFraction = static_cast<float>(ascent) * font->_unitsToLine;
  font->_sdfScale = stbtt_ScaleForPixelHeight(font->_info.get(), kSdfPixelSize);
  cache.emplace(key, font);
  return font;
}

Font::~Font() = default;

int Font::GlyphIndex(char32_t codepoint) const {
  return stbtt_FindGlyphIndex(_info.get(), static_cast<int>(codepoint));
}

float Font::Advance(int glyph, float pixelSize) const {
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(_info.get(), glyph, &advance, &bearing);
  // With 1000 units to the line, an advance of 500 at pixelSize 32 is 16 pixels.
  return static_cast<float>(advance) * _unitsToLine * pixelSize;
}

float Font::Kerning(int leftGlyph, int rightGlyph, float pixelSize) const {
  return static_cast<float>(stbtt_GetGlyphKernAdvance(_info.get(), leftGlyph, rightGlyph)) * _unitsToLine * pixelSize;
}

Font::SdfBitmap Font::RenderSdf(int glyph) const {
  SdfBitmap out;
  unsigned char* pixels = stbtt_GetGlyphSDF(_info.get(), _sdfScale, glyph, kSdfPadding, kSdfOnEdge, kSdfPerPixel,
                                            &out.width, &out.height, &out.xoff, &out.yoff);
  // Glyphs without an outline, such as the space, have no bitmap. They come back with zero size
  // and no pixels, yet still have an advance.
  if (pixels == nullptr) {
    out.width = out.height = 0;
    return out;
  }
  out.pixels.assign(pixels, pixels + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  stbtt_FreeSDF(pixels, nullptr);
  return out;
}

}  // namespace engine::render
