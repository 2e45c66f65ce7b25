/*
 * Checks colours as hex text, as bytes, in linear and gamma space, and in arithmetic. Float
 * channels may lie outside 0 to 1 and stay so through plain arithmetic; clamping happens when a
 * colour becomes bytes or text. That step also rounds halves to even, so the expected bytes depend
 * on both rules.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "MathTestUtil.h"
#include "engine/math/Color.h"

using engine::Color;
using engine::Color32;
using mathtest::Near;

namespace {

TEST(ColorHex, ParsesSixAndEightDigitsWithOrWithoutHash) {
  struct Case {
    const char* text;
    Color expected;
  };
  // Six digits leave alpha at 1; eight digits give it in the last pair, so a final 80 means 128 /
  // 255.
  const Case cases[] = {
      {"#FF8000", Color(1, 128 / 255.0f, 0, 1)},
      {"ff8000", Color(1, 128 / 255.0f, 0, 1)},
      {"#1D3557", Color(0x1D / 255.0f, 0x35 / 255.0f, 0x57 / 255.0f, 1)},
      {"#FF800080", Color(1, 128 / 255.0f, 0, 128 / 255.0f)},
      {"00000000", Color(0, 0, 0, 0)},
      {"#aBcDeF", Color(0xAB / 255.0f, 0xCD / 255.0f, 0xEF / 255.0f, 1)},
  };
  for (const Case& c : cases) {
    const std::optional<Color> parsed = Color::FromHex(c.text);
    ASSERT_TRUE(parsed.has_value()) << c.text;
    EXPECT_TRUE(Near(*parsed, c.expected, 1e-7f)) << c.text;
  }
}

TEST(ColorHex, RejectsAnythingElse) {
  // The list covers wrong lengths, a doubled hash, and signs, spaces and an 0x prefix, which
  // general number parsers often let through. The parser must match the whole text, not just a
  // valid start.
  const char* bad[] = {"",         "#",         "FF80",      "#FFF",     "#FF80000", "FF8000F",
                       "#FF8000FFF", "GG0000",  "#FF 800",   " FF8000",  "FF8000 ",  "0xFF8000",
                       "##FF8000", "#-F8000",   "FF8000\n",  "#FF80+0"};
  for (const char* text : bad) EXPECT_FALSE(Color::FromHex(text).has_value()) << '"' << text << '"';
  // An embedded NUL is not the end of the text.
  EXPECT_FALSE(Color::FromHex(std::string_view("FF\0000", 6)).has_value());
}

TEST(ColorHex, WritesUpperCaseRoundedAndClamped) {
  // 0.5 * 255 = 127.5 rounds to even: 128 = 0x80.
  EXPECT_EQ(Color(1, 0.5f, 0).ToHex(false), "FF8000");
  // The alpha pair is written only when the argument is true.
  EXPECT_EQ(Color(1, 0.5f, 0, 0).ToHex(true), "FF800000");
  // 2 clamps to FF and -1 to 00 before the digits are written.
  EXPECT_EQ(Color(2, -1, 0.5f, 1).ToHex(true), "FF0080FF");
  for (const char* text : {"1D3557", "06D6A0FF", "FFB70380"}) {
    const std::optional<Color> c = Color::FromHex(text);
    ASSERT_TRUE(c.has_value());
    // Alpha is asked for only when the source text had eight digits, so the output can match it
    // exactly.
    EXPECT_EQ(c->ToHex(std::string(text).size() == 8), text);
  }
}

TEST(Color, Color32ConversionsRoundAndClamp) {
  EXPECT_EQ(Color32(Color(0.5f, 1.5f, -0.2f, 1)), Color32(128, 255, 0, 255));
  // Both channels are ties: 1.5 rounds up to 2 and 2.5 rounds down to 2, since halves go to the
  // even byte.
  EXPECT_EQ(Color32(Color(1.5f / 255.0f, 2.5f / 255.0f, 0, 0)), Color32(2, 2, 0, 0));
  const Color back = Color32(51, 102, 153, 204);
  EXPECT_TRUE(Near(back, Color(0.2f, 0.4f, 0.6f, 0.8f), 1e-6f));
  // Byte to float to byte must return the same value, so float error may never reach half a step.
  EXPECT_EQ(Color32(back), Color32(51, 102, 153, 204));
}

TEST(Color, LinearAndGammaAreInverseAndLeaveAlpha) {
  // The sRGB transfer function at 0.5 is ((0.5 + 0.055) / 1.055)^2.4 = 0.2140411.
  EXPECT_TRUE(Near(Color(0.5f, 0, 1, 0.3f).linear(), Color(0.2140411f, 0, 1, 0.3f), 1e-6f));
  // Near black the sRGB curve is a straight line, so 0.02 is simply divided by 12.92 instead of
  // raised to a power.
  EXPECT_TRUE(Near(Color(0.02f, 0.02f, 0.02f, 1).linear(),
                   Color(0.02f / 12.92f, 0.02f / 12.92f, 0.02f / 12.92f, 1), 1e-7f));
  // The values include both ends and points on both sides of the change from the straight part to
  // the power part.
  for (float v : {0.0f, 0.01f, 0.2f, 0.5f, 0.9f, 1.0f}) {
    const Color c(v, v, v, 0.5f);
    EXPECT_TRUE(Near(c.linear().gamma(), c, 1e-5f)) << v;
  }
}

TEST(Color, ArithmeticAndLerp) {
  // Addition works on all four channels without clamping, so the two opaque alphas add up to 2.
  EXPECT_EQ(Color::red() + Color::green(), Color(1, 1, 0, 2));
  EXPECT_EQ(Color::white() * Color(0.5f, 0.25f, 1, 0.5f), Color(0.5f, 0.25f, 1, 0.5f));
  // Lerp clamps the factor 2 to 1, while LerpUnclamped below carries on past the start: 0 + (1 -
  // 0) * -1 = -1.
  EXPECT_EQ(Color::Lerp(Color::black(), Color::white(), 2.0f), Color::white());
  EXPECT_EQ(Color::Lerp(Color::clear(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
  EXPECT_EQ(Color::LerpUnclamped(Color::black(), Color(1, 1, 1, 1), -1.0f), Color(-1, -1, -1, 1));
}

}  // namespace
