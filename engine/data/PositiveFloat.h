#pragma once
// A designer float that must be above zero (a rate, a period): data holding 0, a negative number
// or NaN is refused at load with the file and JSON path, so the component never sees it. Reads
// and converts like a float.
#include "engine/data/FieldTraits.h"

namespace engine {

struct PositiveFloat {
  float value = 1.0f;

  constexpr PositiveFloat() = default;
  constexpr PositiveFloat(float v) : value(v) {}  // NOLINT: assigned from plain floats in code
  constexpr operator float() const { return value; }  // NOLINT
};

template <>
struct FieldTraits<PositiveFloat> : detail::PlainTraits<PositiveFloat> {
  static bool Read(const JsonValue& json, ReadContext& c, PositiveFloat& out) {
    float v = 0.0f;
    if (!detail::ReadFloat(json, c, v)) return false;
    if (!(v > 0.0f)) {
      c.Error("expected a number above 0");
      return false;
    }
    out.value = v;
    return true;
  }
  static JsonValue Write(const PositiveFloat& value, WriteContext&) { return JsonValue(value.value); }
};

}  // namespace engine
