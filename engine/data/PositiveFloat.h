#pragma once
// A designer float that must be above zero (a rate, a period): data holding 0, a negative number
// or NaN is refused at load with the file and JSON path (see FieldTraits<PositiveFloat>), so the
// component never sees it. Reads and converts like a float.
namespace engine {

struct PositiveFloat {
  float value = 1.0f;

  constexpr PositiveFloat() = default;
  constexpr PositiveFloat(float v) : value(v) {}  // NOLINT: assigned from plain floats in code
  constexpr operator float() const { return value; }  // NOLINT
};

}  // namespace engine
