// The shipped level list as a designer checks it: every level has a playable length and ends in
// a whole finish area, and the set as a whole shows each piece of the track in more than one level.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LevelMono.h"
#include "game/hazards/BonusEnterance.h"
#include "game/hazards/BossBase.h"
#include "game/hazards/BoxFormation.h"
#include "game/hazards/CutRoad.h"
#include "game/hazards/EnemyCollectable.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/MacaronBoxPlacer.h"
#include "game/hazards/MinionBase.h"
#include "game/hazards/MoveToZero.h"
#include "game/hazards/Mover.h"
#include "game/hazards/RadialFormation.h"
#include "game/hazards/RankRoot.h"
#include "game/hazards/SolidObstacle.h"
#include "game/hazards/WallBase.h"
#include "game/runner/AddOperator.h"
#include "game/runner/BakeGate.h"
#include "game/runner/CollectDoor.h"
#include "game/runner/ColorGate.h"
#include "game/runner/ConverterDoor.h"
#include "game/runner/CreamMachine.h"
#include "game/runner/DivideOperator.h"
#include "game/runner/DoughMachine.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/FoldEnter.h"
#include "game/runner/FoldingExit.h"
#include "game/runner/FoldingMachine.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/MultiplyOperator.h"
#include "game/runner/Player.h"
#include "game/runner/RemoveOperator.h"
#include "game/runner/SeparatorBase.h"
#include "support/GameTestContext.h"

namespace {

using namespace Game::Scripts::InGame;
using Finish::BonusEnterance;
using Finish::FinishLine;
using Finish::RankRoot;

// Answers whether the loaded scene holds at least one object of type T, optionally one that meets
// a condition. Without a condition, any object of the type is enough.
template <class T>
bool Any(const std::function<bool(const T&)>& keep = nullptr) {
  for (const T* found : engine::FindObjectsOfType<T>()) {
    // An empty std::function tests false, and calling one would throw, so it is checked before
    // use.
    if (!keep || keep(*found)) return true;
  }
  return false;
}

// Each piece of the track a level can show, and how to recognise it in a loaded level.
const std::vector<std::pair<std::string, std::function<bool()>>>& Pieces() {
  // Built once and reused for each level: the entries hold queries, not results, so each call
  // looks at whatever level is loaded at that moment. The names also serve as keys when results
  // are collected, so two entries with the same name would merge their counts.
  static const std::vector<std::pair<std::string, std::function<bool()>>> pieces = {
      {"macaron", [] { return Any<MacaronStack>(); }},
      {"add operator", [] { return Any<AddOperator>(); }},
      {"multiply operator", [] { return Any<MultiplyOperator>(); }},
      {"divide operator", [] { return Any<DivideOperator>(); }},
      {"remove operator", [] { return Any<RemoveOperator>(); }},
      {"adding door", [] { return Any<CollectDoor>([](const CollectDoor& d) { return d.isAddDoor && !d.triggerAll; }); }},
      {"subtracting door", [] { return Any<CollectDoor>([](const CollectDoor& d) { return !d.isAddDoor; }); }},
      {"whole-column door", [] { return Any<CollectDoor>([](const CollectDoor& d) { return d.triggerAll; }); }},
      {"converter door", [] { return Any<ConverterDoor>(); }},
      {"separator", [] { return Any<SeparatorBase>(); }},
      {"dough machine", [] { return Any<DoughMachine>(); }},
      {"cream machine", [] { return Any<CreamMachine>(); }},
      {"bake gate", [] { return Any<BakeGate>(); }},
      {"colour gate", [] { return Any<ColorGate>(); }},
      {"fold section", [] { return Any<FoldEnter>() && Any<FoldingMachine>() && Any<FoldingExit>(); }},
      {"tray with dough", [] { return Any<DoughTarget>(); }},
      {"hole", [] { return Any<CutRoad>(); }},
      {"static obstacle", [] {
         return Any<SolidObstacle>([](const SolidObstacle& o) {
           // Static means neither collapsing nor moving. The two entries below test one property
           // each, so an obstacle that both collapses and moves counts for both of them.
           return !o.disableOnHit && o.gameObject().GetComponent<Mover>() == nullptr;
         });
       }},
      {"collapsing obstacle", [] { return Any<SolidObstacle>([](const SolidObstacle& o) { return o.disableOnHit; }); }},
      {"moving obstacle", [] {
         // Looks for the Mover on the obstacle's own object, so the component must sit there for
         // the obstacle to count as moving.
         return Any<SolidObstacle>([](const SolidObstacle& o) { return o.gameObject().GetComponent<Mover>() != nullptr; });
       }},
      {"centring funnel", [] { return Any<MoveToZero>(); }},
      {"enemy", [] { return Any<EnemyCollectable>(); }},
      {"box army", [] { return Any<BoxFormation>(); }},
      {"ring army", [] { return Any<RadialFormation>(); }},
      {"soldier", [] { return Any<MinionBase>(); }},
      {"boss", [] { return Any<BossBase>(); }},
  };
  // Returns a reference to the static table, which stays valid until the program ends, so callers
  // may loop over it directly.
  return pieces;
}

TEST(ShippedLevelsTest, EachLevelHasAPlayableLengthAndAWholeFinishAndEachPieceShowsInTwoLevels) {
  kvtest::GameTestContext context;
  // The scene brings the LevelManager with its shipped list, so it must be loaded before the
  // manager is fetched below.
  context.LoadScene();
  Game::Scripts::Managers::LevelManager& levels = *context.levelManager();
  const auto count = static_cast<int32_t>(levels.LevelList().size());
  ASSERT_GE(count, 24);
  // Maps each piece to the names of the levels that show it, filled level by level and judged once
  // at the end.
  std::map<std::string, std::vector<std::string>> shownIn;
  for (int32_t index = 0; index < count; ++index) {
    levels.LoadLevel(index);
    // Stepping matters for the searches too: they cover the whole scene, so objects of the
    // previous level would otherwise be mistaken for this one's.
    context.Step(2);  // the old level gone, the new one started (armies fill their ranks)
    // The message uses the template's path because a level that failed to load has no name to
    // report.
    ASSERT_NE(levels.CurrentLevel(), nullptr) << levels.LevelList()[static_cast<size_t>(index)].path();
    const std::string name = levels.CurrentLevel()->gameObject().name();

    const Player* runner = engine::FindObjectOfType<Player>();
    const FinishLine* line = engine::FindObjectOfType<FinishLine>();
    // Stops the test, unlike the EXPECT checks below, because the runner and the finish line are
    // both dereferenced to measure the length.
    ASSERT_NE(runner, nullptr) << name;
    ASSERT_NE(line, nullptr) << name << " has no finish line";
    // Track length runs along z from the runner's start to the finish line. A runner at 0 and a
    // line at 200 give 200, inside the allowed 150 to 300.
    const float length = line->transform().position().z - runner->transform().position().z;
    EXPECT_GE(length, 150.0f) << name;
    EXPECT_LE(length, 300.0f) << name;
    // The finish area in full: the entrance, the boxes, the rank ladder and the wall rush ending
    // in the instant wall.
    EXPECT_TRUE(Any<BonusEnterance>()) << name;
    EXPECT_TRUE(Any<MacaronBoxPlacer>()) << name;
    EXPECT_TRUE(Any<RankRoot>()) << name;
    // Two separate searches, because a level holding just one kind of wall would satisfy a plain
    // search for WallBase.
    EXPECT_TRUE(Any<WallBase>([](const WallBase& w) { return !w.instantWall; })) << name;
    EXPECT_TRUE(Any<WallBase>([](const WallBase& w) { return w.instantWall; })) << name;

    for (const auto& [piece, shown] : Pieces()) {
      // A query answers yes or no, so a level with ten macarons adds its name once; the counts are
      // of levels, not of objects.
      if (shown()) shownIn[piece].push_back(name);
    }
  }
  for (const auto& [piece, shown] : Pieces()) {
    // Indexing the map creates an empty list for a piece that no level showed, so it fails with a
    // size of 0 instead of being skipped. As an EXPECT, it lets one run report all the pieces that
    // are short.
    EXPECT_GE(shownIn[piece].size(), 2u) << "the " << piece << " shows in fewer than two levels";
  }
}

}  // namespace
