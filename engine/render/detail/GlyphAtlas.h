#pragma once
// Distance-field glyphs packed into one single-channel texture, rendered the first time a glyph
// is drawn. The atlas keeps its width and doubles its height when a shelf no longer fits, so
// glyph positions (in atlas pixels) never move; the GPU copy is refreshed when `version` changes.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Font.h"

namespace engine::render::detail {

class GlyphAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 4096;

  explicit GlyphAtlas(std::shared_ptr<const Font> font);

  struct Entry {
    int x = 0, y = 0, width = 0, height = 0;  // atlas pixels, row 0 at the top; width 0: blank
    float xoff = 0, yoff = 0;                 // as Font::SdfBitmap, in SDF pixels
    // The largest distance value in each ring of pixels counted in from the bitmap's border,
    // and the largest step between neighbouring pixels (the outside counting as 0): how far in
    // a glyph's margin is sure to stay empty, so world text can leave it out of its quads.
    std::array<uint8_t, Font::kSdfPadding> ringMax{};
    uint8_t maxStep = 255;
  };
  // The glyph's place, rendering it now if needed. Transient reference.
  const Entry& Get(int glyph);

  int width() const { return kWidth; }
  int height() const { return _height; }
  const uint8_t* pixels() const { return _pixels.data(); }
  // Changes whenever pixels or the height change.
  uint64_t version() const { return _version; }

 private:
  std::shared_ptr<const Font> _font;
  std::unordered_map<int, Entry> _entries;
  int _height = 256;  // before _pixels, which is sized from it
  std::vector<uint8_t> _pixels;
  int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
  uint64_t _version = 1;
  bool _warnedFull = false;
};

}  // namespace engine::render::detail
