/*
 * Checks where SmallFunction stores its target, that a target is moved and destroyed exactly once,
 * and that empty sources give an empty function. A shared_ptr captured by the lambdas counts the
 * living copies.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "engine/core/SmallFunction.h"

using engine::SmallFunction;

TEST(SmallFunction, KeepsSmallTargetsInlineAndLargeOnesOnTheHeapWithOneLifetimeEach) {
  auto token = std::make_shared<int>(7);
  auto small = [token](int x) { return *token + x; };
  // The array alone exceeds the 64 bytes of inline room, which forces the heap path.
  std::array<char, 96> bulk{};
  auto large = [token, bulk](int x) { return *token + x + bulk[0]; };
  using Fn = SmallFunction<int(int), 64>;
  static_assert(Fn::kInline<decltype(small)>);
  static_assert(!Fn::kInline<decltype(large)>);

  for (int round = 0; round < 2; ++round) {
    Fn f = round == 0 ? Fn(small) : Fn(large);
    EXPECT_EQ(token.use_count(), 4);  // the two lambdas and the copy inside f
    Fn moved = std::move(f);
    EXPECT_FALSE(f);  // NOLINT: a moved-from function is empty
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved(3), 10);
    EXPECT_EQ(token.use_count(), 4);  // moved, not copied
    moved = nullptr;
    EXPECT_EQ(token.use_count(), 3);  // the copy is destroyed once
  }
}

TEST(SmallFunction, AnEmptyStdFunctionOrNullPointerMakesAnEmptyOne) {
  SmallFunction<void()> fromEmpty = std::function<void()>{};
  // Wrapped like an ordinary target, a null pointer would give a function that tests true but
  // cannot be called.
  void (*none)() = nullptr;
  SmallFunction<void()> fromNull = none;
  SmallFunction<void()> fromNullptr = nullptr;
  EXPECT_FALSE(fromEmpty);
  EXPECT_FALSE(fromNull);
  EXPECT_FALSE(fromNullptr);
  int calls = 0;
  SmallFunction<void()> wrapped = std::function<void()>([&] { ++calls; });
  wrapped();
  EXPECT_EQ(calls, 1);
}
