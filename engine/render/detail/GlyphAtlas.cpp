/*
 * Packs glyph distance-field bitmaps onto shelves, rows filled left to right and stacked downwards
 * in one pixel buffer. Get answers from the entry map when it can; otherwise it renders the glyph,
 * finds room, measures its margins and copies its rows in. Each copy raises the version, so a GPU
 * copy can tell that it is out of date.
 */
#include "engine/render/detail/GlyphAtlas.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"

namespace engine::render::detail {

namespace {
constexpr int kGap = 1;  // keeps bilinear sampling from reaching a neighbour

void MeasureMargins(const Font::SdfBitmap& bitmap, GlyphAtlas::Entry& entry) {
  const int w = bitmap.width;
  const int h = bitmap.height;
  auto at = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x >= w || y >= h ? 0 : bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
  };
  entry.ringMax.fill(0);
  int step = 0;
  // Starts one pixel outside the bitmap so that the steps from the outside, read as 0, into the
  // first row and column count too.
  for (int y = -1; y < h; ++y) {
    for (int x = -1; x < w; ++x) {
      step = std::max({step, std::abs(at(x + 1, y) - at(x, y)), std::abs(at(x, y + 1) - at(x, y))});
      if (x < 0 || y < 0) continue;
      // Distance to the nearest border: in a 20 x 30 bitmap, pixel (3, 10) gives min(3, 10, 16,
      // 19) = 3.
      const int ring = std::min({x, y, w - 1 - x, h - 1 - y});
      if (ring < Font::kSdfPadding) {
        auto& m = entry.ringMax[static_cast<size_t>(ring)];
        m = std::max(m, static_cast<uint8_t>(at(x, y)));
      }
    }
  }
  entry.maxStep = static_cast<uint8_t>(step);
}

}  // namespace

GlyphAtlas::GlyphAtlas(std::shared_ptr<const Font> font)
    : _font(std::move(font)), _pixels(static_cast<size_t>(kWidth) * static_cast<size_t>(_height), 0) {}

const GlyphAtlas::Entry& GlyphAtlas::Get(int glyph) {
  if (auto it = _entries.find(glyph); it != _entries.end()) return it->second;
  Entry entry;
  Font::SdfBitmap bitmap = _font->RenderSdf(glyph);
  if (bitmap.width > 0 && bitmap.width + kGap <= kWidth) {
    if (_shelfX + bitmap.width + kGap > kWidth) {
      _shelfY += _shelfHeight;
      _shelfX = 0;
      _shelfHeight = 0;
    }
    // Rows are kWidth long whatever the height, so growing only appends zeroed rows. With _shelfY
    // at 240, a bitmap 30 pixels tall needs 271 rows and takes the height from 256 to 512.
    while (_shelfY + bitmap.height + kGap > _height && _height < kMaxHeight) {
      _height *= 2;
      _pixels.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(_height), 0);
    }
    if (_shelfY + bitmap.height + kGap <= _height) {
      entry = {_shelfX, _shelfY, bitmap.width, bitmap.height, static_cast<float>(bitmap.xoff),
               static_cast<float>(bitmap.yoff)};
      MeasureMargins(bitmap, entry);
      for (int row = 0; row < bitmap.height; ++row) {
        std::memcpy(&_pixels[static_cast<size_t>(_shelfY + row) * kWidth + static_cast<size_t>(_shelfX)],
                    &bitmap.pixels[static_cast<size_t>(row) * static_cast<size_t>(bitmap.width)],
                    static_cast<size_t>(bitmap.width));
      }
      _shelfX += bitmap.width + kGap;
      _shelfHeight = std::max(_shelfHeight, bitmap.height + kGap);
      ++_version;
    } else if (!_warnedFull) {
      _warnedFull = true;
      Log::Warning("render: the glyph atlas is full; further new characters are not drawn");
    }
  }
  // Blank glyphs and those that found no room are stored too, with width 0, so later calls do not
  // render them again.
  return _entries.emplace(glyph, entry).first->second;
}

}  // namespace engine::render::detail
