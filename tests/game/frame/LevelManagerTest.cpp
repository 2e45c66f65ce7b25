/*
 * Runs a LevelManager against lists built from three shipped level templates and checks which
 * level it loads, which index it stores and what it announces. Each test first fills the manager's
 * lists and settings, then sets the current index, and only after that draws or loads, because
 * both read that state. Drawing picks an index, from the pool or from the listed levels, and
 * loading turns an index into a live level while raising one event before and one after. Refusals
 * are checked through the exception type, the message text or a captured warning.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "support/GameTestContext.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LevelMono.h"

namespace {

using Game::Scripts::Managers::LevelManager;
using KelvorCore::Scripts::LevelMono;

class LevelManagerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // Members are initialised in declaration order, so the test context already exists when this
  // object is created. Swapping the two members would break that.
  LevelManager& levels = engine::GameObject::Create("LevelManager").AddComponent<LevelManager>();

  // `count` entries cycling through the shipped level templates.
  std::vector<engine::PrefabRef<LevelMono>> List(int count) {
    std::vector<engine::PrefabRef<LevelMono>> list;
    for (int i = 0; i < count; ++i) {
      // The template number repeats every three entries: List(5) holds level01, level02, level03,
      // level01, level02. Indices 0 and 3 therefore give the same level name, which matters when
      // choosing an index to assert on.
      list.push_back(context.Prefab<LevelMono>("levels/level0" + std::to_string(i % 3 + 1) + ".json"));
    }
    return list;
  }
  std::string CurrentLevelName() const {
    // Gives an empty string while no level is loaded, so handlers can call it before the first
    // load.
    return levels.CurrentLevel() == nullptr ? "" : levels.CurrentLevel()->gameObject().name();
  }
};

TEST_F(LevelManagerTest, RecentLevelsWindowKeepsTheLastDistinctIndices) {
  levels.levelList = List(8);
  levels.previousLevelCount = 3;
  // Four loads pass through a window of three: 4 drops out when 7 arrives, leaving 5, 6, 7 with
  // the oldest in front.
  for (int index : {4, 5, 6, 7}) levels.LoadLevel(index);
  EXPECT_EQ(levels.PreviousLevelList(), (std::deque<int32_t>{5, 6, 7}));
  // Index 6 is already in the window, so loading it again neither adds a duplicate nor moves it to
  // the back.
  levels.LoadLevel(6);
  EXPECT_EQ(levels.PreviousLevelList(), (std::deque<int32_t>{5, 6, 7}));

  levels.previousLevelCount = 0;
  // The window still holds three entries from the loads above; emptying it first means that
  // anything found afterwards was added with a window size of 0.
  levels.SetPreviousLevelList({});
  for (int index : {1, 2}) levels.LoadLevel(index);
  EXPECT_TRUE(levels.PreviousLevelList().empty());
}

TEST_F(LevelManagerTest, EachLoadReplacesTheLevelAndAnnouncesBeforeAndAfter) {
  levels.levelList = List(3);
  std::vector<std::string> seen;
  levels.OnBeforeLevelLoad.Subscribe([&](engine::Object&, const KelvorCore::Scripts::EventArgs&) {
    // Reads the current level while the event is being raised, which shows that the old level is
    // still current at that moment.
    seen.push_back("before " + CurrentLevelName());
  });
  levels.OnAfterLevelLoad.Subscribe(
      [&](engine::Object&, const KelvorCore::Scripts::AfterLevelLoadEventArgs& args) {
        seen.push_back("after " + args.CurrentLevelMono()->gameObject().name());
      });
  levels.LoadLevel(0);
  // Held across the second load so the replaced level can still be examined; the reference turns
  // false once its object is destroyed.
  engine::Ref<LevelMono> first = levels.CurrentLevel();
  levels.LoadLevel(2);
  // The first entry has no name after "before " because nothing was loaded yet. The third names
  // Level01, the level about to be replaced.
  EXPECT_EQ(seen, (std::vector<std::string>{"before ", "after Level01", "before Level01", "after Level03"}));
  // The old level is hidden at once and gone at the end of the frame.
  EXPECT_FALSE(first->gameObject().activeInHierarchy());
  // Destruction waits for the end of the frame, so one step is needed before the old reference
  // tests false.
  context.Step();
  EXPECT_FALSE(first);
  EXPECT_EQ(CurrentLevelName(), "Level03");
  EXPECT_EQ(levels.CurrentLevel()->transform().position(), engine::Vector3::zero());
}

TEST_F(LevelManagerTest, RandomPoolIsWalkedInOrderFromTheSwitch) {
  levels.levelList = List(5);
  levels.randomLevelList = List(3);
  levels.SetIsRandom(true);
  levels.SetCurrentLevelIndex(-1);  // as the win of the last listed level leaves it
  std::vector<int32_t> picks;
  // Each call moves one place on from the stored index and wraps at the pool's three entries, not
  // at the five listed levels: -1 leads to 0, 1, 2, then back to 0 and 1.
  for (int i = 0; i < 5; ++i) {
    levels.SetRandomLevelIndex();
    picks.push_back(levels.CurrentLevelIndex());
  }
  EXPECT_EQ(picks, (std::vector<int32_t>{0, 1, 2, 0, 1}));
  // In random mode with a pool the template comes from the pool at the current index.
  levels.LoadLevel(4);
  // The five draws leave the index at 1, and pool entry 1 is level02.
  EXPECT_EQ(CurrentLevelName(), "Level02");
}

TEST_F(LevelManagerTest, RandomDrawsSkipTutorialLevelsAndTheLevelJustPlayed) {
  levels.levelList = List(10);
  levels.tutorialLevelCount = 2;
  // Index -1 equals no listed level, so the first draw has nothing to exclude.
  levels.SetCurrentLevelIndex(-1);
  std::set<int32_t> drawn;
  // With ten levels and two tutorials the candidates are 2 to 9, eight values. Over 400 draws,
  // missing one of them by chance is practically impossible, so the set size can be checked
  // exactly.
  for (int i = 0; i < 400; ++i) {
    const int32_t previous = levels.CurrentLevelIndex();
    levels.SetRandomLevelIndex();
    const int32_t pick = levels.CurrentLevelIndex();
    ASSERT_GE(pick, 2);
    ASSERT_LE(pick, 9);
    ASSERT_NE(pick, previous);
    drawn.insert(pick);
  }
  EXPECT_EQ(drawn.size(), 8u);
  // Drawing alone stores nothing.
  levels.SetCurrentLevelIndex(5);
  // RandomizeLevelIndex only returns a pick, whereas SetRandomLevelIndex also makes it the current
  // index.
  levels.RandomizeLevelIndex();
  EXPECT_EQ(levels.CurrentLevelIndex(), 5);
}

TEST_F(LevelManagerTest, OneListedLevelWithoutPoolIsReplayedNeverIndexMinusOne) {
  levels.levelList = List(1);
  levels.SetIsRandom(true);
  levels.SetCurrentLevelIndex(-1);
  // A single listed level leaves no alternative to draw, so the answer is 0 even though the stored
  // index is -1.
  EXPECT_EQ(levels.RandomizeLevelIndex(), 0);
  levels.SetRandomLevelIndex();
  levels.LoadLevel(levels.CurrentLevelIndex());
  EXPECT_EQ(CurrentLevelName(), "Level01");
}

TEST_F(LevelManagerTest, ValuesThatMakeRandomModeEndlessAreRejectedAtInitialize) {
  struct Case {
    int listed;
    int tutorial;
    int pool;
    bool rejected;
  };
  // Without a pool, several listed levels need a tutorial count of at least 0 that leaves two or
  // more candidates. Three levels with one tutorial leave 1 and 2 to alternate; with two tutorials
  // only index 2 remains and could not follow itself. A filled pool, or a single listed level,
  // lifts the requirement, which is why {3, 5, 2} and {1, 4, 0} pass.
  const std::vector<Case> cases = {
      {3, 0, 0, false}, {3, 1, 0, false}, {3, 2, 0, true},  {3, 3, 0, true},
      {3, -1, 0, true}, {3, 5, 2, false}, {1, 4, 0, false}, {2, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.listed) + " listed, tutorialLevelCount " + std::to_string(c.tutorial) + ", pool " +
                 std::to_string(c.pool));
    levels.levelList = List(c.listed);
    levels.randomLevelList = List(c.pool);
    levels.tutorialLevelCount = c.tutorial;
    if (!c.rejected) {
      EXPECT_NO_THROW(levels.Initialize());
      continue;
    }
    // Caught by hand instead of with EXPECT_THROW because the message must name both the offending
    // value and the number of levels.
    try {
      levels.Initialize();
      ADD_FAILURE() << "accepted";
    } catch (const engine::ArgumentException& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("tutorialLevelCount " + std::to_string(c.tutorial)), std::string::npos) << message;
      EXPECT_NE(message.find(std::to_string(c.listed) + " levels in levelList"), std::string::npos) << message;
    }
    // Even without Initialize a draw never spins forever.
    levels.SetCurrentLevelIndex(c.listed - 1);
    EXPECT_THROW(levels.RandomizeLevelIndex(), engine::InvalidOperationException);
  }
  levels.levelList.clear();
  EXPECT_THROW(levels.Initialize(), engine::ArgumentException);
}

TEST_F(LevelManagerTest, StoredIndexOutOfRangeFallsBackToTheFirstLevel) {
  levels.levelList = List(3);
  engine::LogCapture log;
  levels.SetCurrentLevelIndex(7);
  // Valid indices are 0 to 2, so 7 loads the first level and the stored index is rewritten to 0 as
  // well.
  levels.LoadLevel(7);
  EXPECT_EQ(CurrentLevelName(), "Level01");
  EXPECT_EQ(levels.CurrentLevelIndex(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "level index 7 is out of range for the 3 levels of levelList"));

  // With random mode on and a pool present, the range check uses the pool's size, so the warning
  // speaks of 2 levels of randomLevelList.
  levels.randomLevelList = List(2);
  levels.SetIsRandom(true);
  levels.SetCurrentLevelIndex(5);
  levels.LoadLevel(5);
  EXPECT_EQ(CurrentLevelName(), "Level01");
  EXPECT_EQ(levels.CurrentLevelIndex(), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "level index 5 is out of range for the 2 levels of randomLevelList"));
}

TEST_F(LevelManagerTest, NoNextLevelPastTheLastListedOne) {
  levels.levelList = List(2);
  levels.SetCurrentLevelIndex(1);
  int loads = 0;
  // Counts announcements, so that zero shows the refusal happened before listeners were told of a
  // load.
  levels.OnBeforeLevelLoad.Subscribe([&](engine::Object&, const KelvorCore::Scripts::EventArgs&) { ++loads; });
  try {
    levels.LoadNextLevel();
    ADD_FAILURE() << "loaded past the end";
  } catch (const engine::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "There is no next level.");
  }
  EXPECT_EQ(loads, 0);
  levels.SetCurrentLevelIndex(0);
  levels.LoadNextLevel();
  EXPECT_EQ(levels.CurrentLevelIndex(), 1);
  EXPECT_EQ(CurrentLevelName(), "Level02");
}

}  // namespace
