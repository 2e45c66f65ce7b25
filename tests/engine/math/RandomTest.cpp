/*
 * Pins down the random generator and the hash helpers, whose results must be repeatable. Fixed
 * seeds make each statistical check deterministic, so a failure points to a change in the
 * algorithm and not to bad luck. Generator state is a plain value: copying it saves a position in
 * the sequence, and assigning it back replays from there. The shared generator is tested against a
 * local one with the same seed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/math/MathHash.h"
#include "engine/math/Random.h"

using engine::Random;
using engine::RandomState;

namespace {

// Takes the generator by reference, so the draws advance the caller's sequence and a second call
// continues where the first stopped.
std::vector<uint32_t> Draw(RandomState& r, int count) {
  std::vector<uint32_t> out;
  for (int i = 0; i < count; ++i) out.push_back(r.NextUInt());
  return out;
}

TEST(RandomState, SequenceIsPinnedForASeed) {
  // Reference values from an independent implementation of splitmix64 seeding and xoshiro128**;
  // a change here changes every replay and level layout.
  RandomState r(42);
  EXPECT_EQ(Draw(r, 4), (std::vector<uint32_t>{0x69e85a2au, 0xf843fad0u, 0x0105185fu, 0x8a1f1ea6u}));
  // A default-constructed state has a fixed sequence of its own, which is pinned as well.
  RandomState zero;
  EXPECT_EQ(Draw(zero, 2), (std::vector<uint32_t>{0xdec9045du, 0x9a089d75u}));
}

TEST(RandomState, SameSeedSameSequenceAndCopiesResume) {
  RandomState a(7);
  RandomState b(7);
  RandomState other(8);
  EXPECT_EQ(Draw(a, 100), Draw(b, 100));
  EXPECT_NE(Draw(a, 10), Draw(other, 10));

  RandomState saved = a;
  const float first = a.value();
  const int second = a.Range(0, 1000);
  a = saved;
  EXPECT_EQ(a.value(), first);
  EXPECT_EQ(a.Range(0, 1000), second);

  // By now a has drawn more than b, so equality holds only if InitState resets the whole state.
  a.InitState(7);
  b.InitState(7);
  EXPECT_EQ(a, b);
}

TEST(RandomState, IntegerRangeIsHalfOpenAndHitsEveryValue) {
  RandomState r(123);
  std::array<int, 3> counts{};
  for (int i = 0; i < 30000; ++i) {
    const int v = r.Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LE(v, 4);
    ++counts[static_cast<size_t>(v - 2)];
  }
  // 30000 draws over three values give 10000 each on average, with a standard deviation of about
  // 82.
  for (int c : counts) EXPECT_NEAR(c, 10000, 600);
  EXPECT_EQ(r.Range(5, 5), 5);
  // An empty or reversed range returns its first argument.
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    const int v = r.Range(-3, -1);
    ASSERT_TRUE(v == -3 || v == -2);
    // This span is 2^32 - 1, which does not fit in an int.
    const int wide = r.Range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
}

TEST(RandomState, IntegerRangeHasNoModuloBias) {
  // A span of 3 * 2^30: plain modulo would land in the lowest third of it half of the time.
  RandomState r(99);
  const int lo = -1610612736;
  const int hi = 1610612736;
  // Widened before subtracting, because hi - lo is 3221225472 and would overflow int.
  ASSERT_EQ(static_cast<int64_t>(hi) - lo, 3LL << 30);
  const int lowestThirdEnd = lo + (1 << 30);
  int inLowestThird = 0;
  const int n = 6000;
  for (int i = 0; i < n; ++i) {
    if (r.Range(lo, hi) < lowestThirdEnd) ++inLowestThird;
  }
  // Plain modulo folds the fourth block of 2^30 onto the first and gives 2/4 = 0.5, far outside
  // this tolerance around 0.333.
  EXPECT_NEAR(static_cast<double>(inLowestThird) / n, 1.0 / 3.0, 0.03);
}

TEST(RandomState, FloatDrawsStayInsideTheirBounds) {
  RandomState r(5);
  float lowest = 1.0f;
  float highest = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    const float f = r.Range(-2.5f, 4.0f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LE(f, 4.0f);
  }
  // With 20000 draws, about 20 should fall within 0.001 of either end, so this catches a generator
  // that stays in the middle.
  EXPECT_LT(lowest, 0.001f);
  EXPECT_GT(highest, 0.999f);
  EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST(RandomState, GeometricDraws) {
  RandomState r(11);
  engine::Vector3 sum;
  for (int i = 0; i < 5000; ++i) {
    ASSERT_LE(r.insideUnitSphere().sqrMagnitude(), 1.0f);
    ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
    const engine::Vector3 onSphere = r.onUnitSphere();
    ASSERT_NEAR(onSphere.magnitude(), 1.0f, 1e-5f);
    sum += onSphere;
    const engine::Quaternion q = r.rotationUniform();
    ASSERT_NEAR(engine::Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  // Uniform directions average out near the centre.
  EXPECT_LT((sum / 5000.0f).magnitude(), 0.05f);
}

TEST(Random, SharedGeneratorIsSeededAndRestorable) {
  // Copied so that the last line can put the shared generator back; other tests in the process
  // then see no change.
  const RandomState before = Random::State();
  Random::InitState(2024);
  RandomState reference(2024);
  EXPECT_EQ(Random::value(), reference.value());
  EXPECT_EQ(Random::Range(0, 100), reference.Range(0, 100));
  const RandomState saved = Random::State();
  const uint32_t next = Random::NextUInt();
  Random::State() = saved;
  EXPECT_EQ(Random::NextUInt(), next);
  Random::State() = before;
}

TEST(MathHash, DependsOnOrderAndOnEveryBit) {
  using engine::HashCombine;
  using engine::HashFloat;
  EXPECT_NE(HashCombine(HashCombine(0, 1), 2), HashCombine(HashCombine(0, 2), 1));
  EXPECT_EQ(HashFloat(5, 1.5f), HashFloat(5, 1.5f));
  // The two zeros compare equal but differ in the sign bit, so the hash must work on bits and not
  // on value.
  EXPECT_NE(HashFloat(5, 0.0f), HashFloat(5, -0.0f));
  EXPECT_NE(HashFloat(5, 1.0f), HashFloat(5, std::nextafter(1.0f, 2.0f)));
  EXPECT_NE(HashFloat(0, engine::Vector3{1, 2, 3}), HashFloat(0, engine::Vector3{3, 2, 1}));
  // Compiles only while HashCombine can be evaluated at compile time.
  static_assert(HashCombine(1, 2) == HashCombine(1, 2));
}

}  // namespace
