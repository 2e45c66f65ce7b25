#pragma once
// Colours as designers pick them: sRGB components 0..1 (not clamped, so HDR emission works) with
// straight alpha. Color32 is the 8-bit form used by textures and hex strings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Color32;

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  // The warm yellow of the usual engine palette (not pure 1, 1, 0), so ported scenes look alike.
  static constexpr Color yellow() { return {1.0f, 0.92156863f, 0.015686275f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  // Parses "RRGGBB" or "RRGGBBAA" hex digits (either case), with or without a leading '#';
  // anything else (other lengths, spaces, non-hex characters) gives nullopt. Alpha defaults to 1.
  static std::optional<Color> FromHex(std::string_view text);
  // Upper-case "RRGGBB" (or "RRGGBBAA"), no '#'; components are clamped to 0..1 and rounded.
  std::string ToHex(bool withAlpha) const;

  // sRGB -> linear light (alpha unchanged), for shading and blending in linear space.
  Color linear() const;
  // Linear light -> sRGB (alpha unchanged).
  Color gamma() const;
  // Largest of r, g, b.
  constexpr float maxColorComponent() const {
    return r > g ? (r > b ? r : b) : (g > b ? g : b);
  }

  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  // Component-wise, alpha included; t clamped to [0, 1].
  static constexpr Color Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t));
  }
  // Every component within eps.
  static bool Approximately(Color x, Color y, float eps = 1e-5f);

  constexpr Color& operator+=(Color o) { r += o.r; g += o.g; b += o.b; a += o.a; return *this; }
  constexpr Color& operator-=(Color o) { r -= o.r; g -= o.g; b -= o.b; a -= o.a; return *this; }
  constexpr Color& operator*=(Color o) { r *= o.r; g *= o.g; b *= o.b; a *= o.a; return *this; }
  constexpr Color& operator*=(float s) { r *= s; g *= s; b *= s; a *= s; return *this; }
};

constexpr Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
constexpr Color operator-(Color x, Color y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
// Component-wise tint.
constexpr Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
constexpr Color operator*(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator*(float s, Color c) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
constexpr Color operator/(Color c, float s) { return {c.r / s, c.g / s, c.b / s, c.a / s}; }
// Exact comparison; use Color::Approximately for computed values.
constexpr bool operator==(Color x, Color y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  // Lossy: each component clamped to 0..1, times 255, rounded halves to even.
  explicit Color32(Color c);
  // Lossless: each component / 255.
  constexpr operator Color() const {  // NOLINT: implicit by design, nothing is lost
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
};

constexpr bool operator==(Color32 x, Color32 y) {
  return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}

}  // namespace engine
