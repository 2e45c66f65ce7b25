/*
 * Draws random integers, floats and enum members many times and compares the values seen with the
 * ones allowed. A fixed seed makes each run repeatable. Enums supply their member count either
 * through a trailing Count entry or through a KvEnumCount specialisation, and both ways are
 * covered.
 */
#include "game/frame/RandomExtension.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/math/Random.h"

namespace kv_frame_test {

enum class Flavour { Vanilla, Pistachio, Raspberry, Count };
// Has no Count entry, so its size comes from the specialisation below, which must appear before
// the first draw of a Side.
enum class Side { Left, Right };

}  // namespace kv_frame_test

template <>
struct KelvorCore::Scripts::KvEnumCount<kv_frame_test::Side> {
  static constexpr int value = 2;
};

namespace kv_frame_test {
namespace {

using KelvorCore::Scripts::RandomExtension;

class RandomExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::InitState(42); }
};

TEST_F(RandomExtensionTest, IntegerRangeIncludesTheUpperBoundOnlyWhenAsked) {
  struct Case {
    int lower;
    int upper;
    bool includeUpper;
    std::set<int> expected;
  };
  // Five to two gives 2, 3, 4 without the upper bound and 5 as well with it. In the last row,
  // adding 1 to INT_MAX to include it would overflow an int.
  const std::vector<Case> cases = {
      {2, 5, false, {2, 3, 4}},
      {2, 5, true, {2, 3, 4, 5}},
      {-1, 1, false, {-1, 0}},
      {3, 3, true, {3}},
      {3, 3, false, {3}},  // empty range: the lower bound, as the engine's generator does
      {INT_MAX - 1, INT_MAX, true, {INT_MAX - 1, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " include=" << c.includeUpper);
    std::set<int> seen;
    // At most four values are possible per case, so 300 draws will practically always show all of
    // them, and the set also exposes any value outside the range.
    for (int i = 0; i < 300; ++i) seen.insert(RandomExtension::KvGetRandomInt(c.lower, c.upper, c.includeUpper));
    EXPECT_EQ(seen, c.expected);
  }
  // The whole integer range is drawable without overflowing the bound.
  for (int i = 0; i < 50; ++i) RandomExtension::KvGetRandomInt(INT_MIN, INT_MAX, true);
}

TEST_F(RandomExtensionTest, FloatStaysWithinBothBounds) {
  for (int i = 0; i < 500; ++i) {
    const float v = RandomExtension::KvGetRandomFloat(-2.0f, 3.0f);
    // Both ends are allowed, so a draw exactly equal to a bound passes.
    EXPECT_GE(v, -2.0f);
    EXPECT_LE(v, 3.0f);
  }
}

TEST_F(RandomExtensionTest, EnumDrawsEveryDeclaredMember) {
  std::set<Flavour> flavours;
  std::set<Side> sides;
  for (int i = 0; i < 200; ++i) {
    flavours.insert(RandomExtension::KvGetRandomEnum<Flavour>());
    sides.insert(RandomExtension::KvGetRandomEnum<Side>());
  }
  // Count is left out of the expected set: it gives the size and must not be drawn.
  EXPECT_EQ(flavours, (std::set<Flavour>{Flavour::Vanilla, Flavour::Pistachio, Flavour::Raspberry}));
  EXPECT_EQ(sides, (std::set<Side>{Side::Left, Side::Right}));
}

}  // namespace
}  // namespace kv_frame_test
