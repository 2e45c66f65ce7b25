/*
 * Checks list helpers that insert relative to an item, pick or remove a random element, shuffle,
 * and print. The random helpers draw from the engine's shared generator, which the fixture reseeds
 * before each test, so the frequency checks give the same counts on every run. Failure cases also
 * compare the list or the generator state before and after, since a failed call must leave both as
 * they were.
 */
#include "game/frame/ListExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace kv_frame_test {
namespace {

using KelvorCore::Scripts::ListExtensions;
using Ints = std::vector<int>;

class ListExtensionsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Random::InitState(1234); }
};

TEST_F(ListExtensionsTest, InsertionsRelativeToAnItemUseItsFirstOccurrence) {
  struct Case {
    const char* label;
    Ints list;
    int item;
    bool before;
    Ints expected;
  };
  // In each row 9 is the inserted value. Asking for a place after an absent item puts it at the
  // front, as if the search had ended just before the first element; asking for a place before an
  // absent item throws instead and is covered by the next test.
  const std::vector<Case> cases = {
      {"before the first match", {1, 2, 3, 2}, 2, true, {1, 9, 2, 3, 2}},
      {"before the head", {1, 2}, 1, true, {9, 1, 2}},
      {"after the first match", {1, 2, 3, 2}, 2, false, {1, 2, 9, 3, 2}},
      {"after the tail", {1, 2}, 2, false, {1, 2, 9}},
      {"after an absent item goes to the front", {1, 2}, 5, false, {9, 1, 2}},
      {"after into an empty list", {}, 5, false, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The helpers change the list in place and the cases are const, so each run works on a copy.
    Ints list = c.list;
    if (c.before) {
      ListExtensions::KvAddBeforeOf(list, c.item, 9);
    } else {
      ListExtensions::KvAddAfterOf(list, c.item, 9);
    }
    EXPECT_EQ(list, c.expected);
  }
  Ints list{4, 5};
  ListExtensions::KvAddToFront(list, 3);
  EXPECT_EQ(list, (Ints{3, 4, 5}));
}

TEST_F(ListExtensionsTest, FailuresThrowIndexOutOfRangeAndChangeNothing) {
  Ints list{1, 2};
  EXPECT_THROW(ListExtensions::KvAddBeforeOf(list, 5, 9), engine::IndexOutOfRangeException);
  EXPECT_EQ(list, (Ints{1, 2}));

  Ints empty;
  // Taken before both failing calls, because even one extra draw would shift later results from
  // the same seed.
  const engine::RandomState before = engine::Random::State();
  EXPECT_THROW(ListExtensions::KvRandomItem(empty), engine::IndexOutOfRangeException);
  EXPECT_THROW(ListExtensions::KvRandomItemRemove(empty), engine::IndexOutOfRangeException);
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(engine::Random::State() == before) << "no draw is spent on a failed call";
}

TEST_F(ListExtensionsTest, RandomItemReachesEveryElement) {
  const Ints list{10, 11, 12, 13};
  std::map<int, int> seen;
  // Four elements over 400 draws average 100 hits each; the floor of 60 leaves room for chance but
  // catches an element that is rarely reached.
  for (int i = 0; i < 400; ++i) ++seen[ListExtensions::KvRandomItem(list)];
  EXPECT_EQ(seen.size(), list.size());
  for (const auto& [value, count] : seen) EXPECT_GT(count, 60) << value;
}

TEST_F(ListExtensionsTest, RandomItemRemoveTakesOutTheFirstEqualElement) {
  // Equal by key only, so the removed element can be told apart from the returned one.
  struct Tagged {
    int key;
    char tag;
    bool operator==(const Tagged& o) const { return key == o.key; }
  };
  // Twenty rounds make it likely that both positions are drawn. Whichever is picked, the removal
  // searches by equality and takes 'a', the first match; removing by drawn position would
  // sometimes leave 'a' behind.
  for (int round = 0; round < 20; ++round) {
    std::vector<Tagged> list{{1, 'a'}, {1, 'b'}};
    const Tagged drawn = ListExtensions::KvRandomItemRemove(list);
    EXPECT_EQ(drawn.key, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].tag, 'b');
  }
  Ints list{4, 5, 6};
  const int drawn = ListExtensions::KvRandomItemRemove(list);
  EXPECT_EQ(std::count(list.begin(), list.end(), drawn), 0);
  EXPECT_EQ(list.size(), 2u);
}

TEST_F(ListExtensionsTest, ShuffleIsUnbiasedAndRepeatableFromTheSeed) {
  Ints single{7};
  Ints none;
  // Lists of one and zero elements must pass through without a swap or an out-of-range access.
  ListExtensions::KvShuffle(single);
  ListExtensions::KvShuffle(none);
  EXPECT_EQ(single, (Ints{7}));

  // Every ordering of three must come up about equally often; a shuffle that never leaves an
  // element in place, or draws one position short, makes some orderings impossible.
  std::map<Ints, int> orderings;
  // Three elements have 6 orderings, so 1200 shuffles should give about 200 of each, with 50
  // allowed either way.
  for (int i = 0; i < 1200; ++i) {
    Ints list{1, 2, 3};
    ListExtensions::KvShuffle(list);
    ++orderings[list];
  }
  EXPECT_EQ(orderings.size(), 6u);
  for (const auto& [order, count] : orderings) EXPECT_NEAR(count, 200, 50);

  engine::Random::InitState(99);
  Ints a{1, 2, 3, 4, 5, 6, 7, 8};
  ListExtensions::KvShuffle(a);
  engine::Random::InitState(99);
  Ints b{1, 2, 3, 4, 5, 6, 7, 8};
  ListExtensions::KvShuffle(b);
  EXPECT_EQ(a, b);
}

TEST_F(ListExtensionsTest, PrintListLogsAndReturnsTheText) {
  engine::LogCapture capture;
  EXPECT_EQ(ListExtensions::KvPrintList(Ints{1, 2, 3}, "slots: "), "slots: [1, 2, 3]");
  // Floats print in a short form, 0.1 and not the longer digits of the nearest float. The prefix
  // is joined on without a separator, as "steps[dough, cream]" below shows.
  EXPECT_EQ(ListExtensions::KvPrintList(std::vector<float>{1.5f, 0.1f}, ""), "[1.5, 0.1]");
  EXPECT_EQ(ListExtensions::KvPrintList(std::vector<std::string>{"dough", "cream"}, "steps"),
            "steps[dough, cream]");
  EXPECT_EQ(ListExtensions::KvPrintList(Ints{}, "none"), "none[]");
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Info, "slots: [1, 2, 3]"));
}

}  // namespace
}  // namespace kv_frame_test
