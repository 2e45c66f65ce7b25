// A finish area missing what it cannot work without is refused at load, with the file and the
// JSON path of the problem.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/AssetDatabase.h"
#include "support/GameTestContext.h"

namespace {

// One broken document and the error it must produce; `what` only labels a failing assertion.
struct Case {
  const char* what;
  const char* json;
  // Matched as a substring, so the full error text may hold more around it, but file name, JSON
  // path and wording must appear exactly as written here.
  const char* expected;
};

TEST(FinishData, AFinishAreaWithoutItsMandatoryReferencesIsRefusedWithFileAndPath) {
  kvtest::GameTestContext context;
  // Paths are JSON Pointers, in which a slash inside a key is written ~1: the override key
  // "Placer/MacaronBoxPlacer" shows up as Placer~1MacaronBoxPlacer. The empty-ladder case sets
  // moneyRoot to "." so that the ladder is the reference at fault.
  const Case cases[] = {
      {"a bonus trigger without its money platform",
       R"({"name": "L", "children": [{"name": "Bonus", "components": [{"type": "PlayerBonusTrigger", "rankList": []}]}]})",
       "levels/broken.json: /children/0/components/0: a bonus trigger needs its money platform (moneyRoot)"},
      {"an empty rank ladder",
       R"({"name": "L", "children": [{"name": "Bonus", "components": [{"type": "PlayerBonusTrigger", "moneyRoot": ".", "rankList": []}]}]})",
       "levels/broken.json: /children/0/components/0/rankList: a bonus trigger needs a rank ladder (rankList): the list is empty"},
      {"a wall whose pin is taken away",
       R"({"name": "L", "children": [{"prefab": "prefabs/hazards/ValueWall.json", "overrides": {"WallBase": {"pinRoot": null}}}]})",
       "levels/broken.json: /children/0/overrides/WallBase/pinRoot: a value wall needs its pin (pinRoot)"},
      {"the finish area's money platform taken from its placer",
       R"({"name": "L", "children": [{"prefab": "prefabs/finish/FinishArea.json", "overrides": {"Placer/MacaronBoxPlacer": {"moneyRoot": null}}}]})",
       "levels/broken.json: /children/0/overrides/Placer~1MacaronBoxPlacer/moneyRoot: a box placer needs its moneyRoot"},
  };
  for (const Case& c : cases) {
    // The document comes from the string; the second argument supplies the file name that the
    // expected errors start with.
    auto loaded = context.assets().ParsePrefab(c.json, "levels/broken.json");
    // Fatal, because the next line reads the error of a failed load; a mismatched text there still
    // lets the remaining cases run.
    ASSERT_FALSE(loaded) << c.what;
    EXPECT_NE(loaded.ErrorText().find(c.expected), std::string::npos) << c.what << "\n" << loaded.ErrorText();
  }
  // The shipped finish area loads.
  EXPECT_TRUE(context.assets().LoadPrefab("prefabs/finish/FinishArea.json")) << "the shipped finish area";
}

}  // namespace
