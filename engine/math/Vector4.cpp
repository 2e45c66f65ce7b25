/*
 * Out-of-line parts of the 4-D vector: indexed access, normalising and a comparison with
 * tolerance.
 */
#include "engine/math/Vector4.h"

#include <cmath>

#include "engine/core/Errors.h"

namespace engine {

float& Vector4::operator[](int index) {
  switch (index) {
    case 0: return x;
    case 1: return y;
    case 2: return z;
    case 3: return w;
    default: throw IndexOutOfRangeException("Invalid Vector4 index!");
  }
}

// The cast lets both overloads share one switch and one range check; the reference is only read
// here, so the const object stays unchanged.
float Vector4::operator[](int index) const { return const_cast<Vector4&>(*this)[index]; }

Vector4 Vector4::normalized() const {
  const float m = magnitude();
  return m > 1e-5f ? *this / m : zero();
}

bool Vector4::Approximately(Vector4 a, Vector4 b, float eps) {
  return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps &&
         std::fabs(a.z - b.z) <= eps && std::fabs(a.w - b.w) <= eps;
}

}  // namespace engine
