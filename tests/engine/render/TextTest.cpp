/*
 * Follows text from bytes to layout: decoding UTF-8, finding glyphs in the game font, and
 * measuring strings on a null canvas and through RenderService. GameFont() loads the font path of
 * the default RenderSettings, and repeated calls give the same Font object. The last test takes
 * the font away and checks the fallback sizes instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/NullCanvas2D.h"
#include "engine/render/RenderService.h"
#include "engine/render/detail/Utf8.h"

using engine::Vector2;
using engine::render::Font;
using engine::render::NullCanvas2D;

namespace {

// A failed load is reported here but null is still returned, so a caller that dereferences the
// font must assert on it first.
std::shared_ptr<const Font> GameFont() {
  std::string error;
  auto font = Font::Load(engine::render::RenderSettings{}.fontPath, 0, &error);
  EXPECT_NE(font, nullptr) << error;
  return font;
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    const char* bytes;
    std::vector<char32_t> codepoints;
  };
  // Malformed input gives one U+FFFD for each byte, so a cut-off sequence of two bytes yields two.
  // "\x80" and "A" are separate literals because a hex escape would take the A as another digit.
  const Case cases[] = {
      {"A$", {'A', '$'}},
      {"\xC3\xA9", {0xE9}},
      {"\xE5\x8A\xA0", {0x52A0}},                  // 加
      {"\xF0\x9F\x98\x80", {0x1F600}},
      {"\x80" "A", {0xFFFD, 'A'}},                  // stray continuation byte
      {"\xC0\x80", {0xFFFD, 0xFFFD}},               // overlong NUL
      {"\xE5\x8A", {0xFFFD, 0xFFFD}},               // cut short
      {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},   // a surrogate
      {"\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    const std::string_view s(c.bytes);
    std::vector<char32_t> got;
    // NextCodepoint moves i forward itself; the loop ends only because each call consumes at least
    // one byte, even a broken one.
    for (size_t i = 0; i < s.size();) got.push_back(engine::render::detail::NextCodepoint(s, i));
    EXPECT_EQ(got, c.codepoints) << c.bytes;
  }
}

TEST(Font, TheGameFontHasTheChineseOfTheUi) {
  const auto font = GameFont();
  ASSERT_NE(font, nullptr);
  for (char32_t cp : {U'加', U'载', U'中', U'等', U'级', U'关', U'卡', U'太', U'棒', U'了', U'$', U'1'}) {
    // Glyph 0 is the font's missing-glyph entry.
    EXPECT_NE(font->GlyphIndex(cp), 0) << static_cast<uint32_t>(cp);
  }
  // Chinese characters are square: about one em wide, a bit less than the line height.
  const float advance = font->Advance(font->GlyphIndex(U'等'), 100.0f);
  EXPECT_GT(advance, 70.0f);
  EXPECT_LE(advance, 100.0f);
  // The same face loads once.
  EXPECT_EQ(GameFont().get(), font.get());
}

TEST(Font, MissingFilesAndFacesFailWithAReason) {
  std::string error;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttf", 0, &error), nullptr);
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  // The file exists but has no face at index 7; the reason must replace the one from the first
  // load.
  EXPECT_EQ(Font::Load(engine::render::RenderSettings{}.fontPath, 7, &error), nullptr);
  EXPECT_NE(error.find("no face 7"), std::string::npos);
}

TEST(MeasureText, ScalesWithSizeAndStacksLines) {
  NullCanvas2D canvas(GameFont(), {540, 960});
  const Vector2 price = canvas.MeasureText("150$", 32);
  EXPECT_GT(price.x, 32.0f);
  EXPECT_FLOAT_EQ(price.y, 32.0f);
  EXPECT_NEAR(canvas.MeasureText("150$", 64).x, 2 * price.x, 1e-3f);

  const Vector2 loading = canvas.MeasureText("加载中...", 32);
  const Vector2 both = canvas.MeasureText("150$\n加载中...", 32);
  // The widest line sets the width, and two lines of 32 give a height of 64.
  EXPECT_FLOAT_EQ(both.x, std::max(price.x, loading.x));
  EXPECT_FLOAT_EQ(both.y, 64.0f);

  EXPECT_EQ(canvas.MeasureText("", 32), Vector2(0, 0));
  // A lone line break separates two empty lines, 2 * 32 = 64 high, while an empty string has no
  // height.
  EXPECT_EQ(canvas.MeasureText("\n", 32), Vector2(0, 64));
  // Characters the font lacks and broken bytes still take room, so layouts do not collapse.
  EXPECT_GT(canvas.MeasureText("\xF0\x9F\x98\x80", 32).x, 0.0f);
  EXPECT_GT(canvas.MeasureText("\xFF", 32).x, 0.0f);
}

TEST(MeasureText, WorksHeadlessThroughTheServiceAndWithoutAFont) {
  engine::Engine engine;
  {
    engine::LogCapture capture;
    engine::render::RenderSettings settings;
    settings.fontPath = "/nonexistent/font.ttc";
    auto& render = engine.EmplaceService<engine::render::RenderService>(settings);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "/nonexistent/font.ttc"));
    EXPECT_EQ(render.font(), nullptr);
    // Half the pixel size per character keeps layouts usable.
    EXPECT_EQ(render.MeasureText("abcd", 20), Vector2(40, 20));
    Vector2 measured;
    // The overlay's canvas must use the same fallback as the service: 2 * 5 = 10 wide.
    render.AddOverlay([&](engine::render::Canvas2D& c) { measured = c.MeasureText("ab", 10); });
    engine.Tick(0.02f);
    EXPECT_EQ(measured, Vector2(10, 10));
  }
}

}  // namespace
