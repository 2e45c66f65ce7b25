/*
 * Converts colours between float components, bytes, hex text and linear light. Hex text goes
 * through Color32 in both directions, so it carries eight bits per channel and an HDR component
 * above 1 prints as FF.
 */
#include "engine/math/Color.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Returns -1 for a non-hex character, which FromHex turns into nullopt.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

uint8_t ToByte(float component) {
  // Clamping first keeps the cast in byte range: 1.5 gives 255 rather than wrapping, and 0.5 gives
  // 127.5, rounded to 128.
  return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(component) * 255.0f));
}

float SrgbToLinear(float c) {
  // The standard sRGB curve: a straight line near black and a power above it. LinearToSrgb
  // switches at 0.0031308, which is 0.04045 / 12.92, so the two invert each other.
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float LinearToSrgb(float c) {
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6 && text.size() != 8) return std::nullopt;
  // The preset 255 survives when only six digits are given, making the colour opaque.
  uint8_t bytes[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]);
    const int low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i / 2] = static_cast<uint8_t>(high * 16 + low);
  }
  return Color(Color32(bytes[0], bytes[1], bytes[2], bytes[3]));
}

std::string Color::ToHex(bool withAlpha) const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const Color32 c(*this);
  const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
  std::string out;
  const int count = withAlpha ? 4 : 3;
  for (int i = 0; i < count; ++i) {
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 15];
  }
  return out;
}

Color Color::linear() const { return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b), a}; }

Color Color::gamma() const { return {LinearToSrgb(r), LinearToSrgb(g), LinearToSrgb(b), a}; }

bool Color::Approximately(Color x, Color y, float eps) {
  // A NaN component fails its comparison, so such a colour is not approximately equal even to
  // itself.
  return std::fabs(x.r - y.r) <= eps && std::fabs(x.g - y.g) <= eps &&
         std::fabs(x.b - y.b) <= eps && std::fabs(x.a - y.a) <= eps;
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

}  // namespace engine
