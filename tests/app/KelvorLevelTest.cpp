// The level checker, end to end: the real binary on good and bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;

struct CheckerRun {
  int status;
  std::vector<std::string> lines;
};

fs::path Checker() { return kvtest::BuiltProgram(fs::path("app") / "kelvor-level"); }

CheckerRun Execute(const std::string& arguments) {
  const kvtest::GameRun checked = kvtest::RunCommand(Checker().string() + " " + arguments + " 2>/dev/null");
  CheckerRun run{checked.status, {}};
  std::istringstream in(checked.output);
  for (std::string line; std::getline(in, line);) run.lines.push_back(line);
  return run;
}

class KelvorLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Checker())) << Checker() << " is not built";
    std::random_device seed;
    _base = fs::temp_directory_path() / ("kv_level_cli_" + std::to_string(seed()));
    Write("prefabs/track.json", R"({"name": "Track", "children": [{"name": "Lane", "transform": {"position": [0, 0, 5]}}]})");
    Write("levels/level01.json", R"({"name": "Level01", "components": [{"type": "Level", "playerStartValue": 7}],
      "children": [{"prefab": "prefabs/track.json", "position": [0, 0, 10]}]})");
    Write("levels/no_level.json", R"({"name": "NoLevel", "children": [{"prefab": "prefabs/track.json"}]})");
    Write("scenes/main.json", R"({"roots": [{"name": "Managers"}, {"prefab": "prefabs/track.json"}]})");
    Write("scenes/build.json", R"({"scenes": [{"name": "Main", "path": "scenes/main.json"}]})");
  }
  void TearDown() override { fs::remove_all(_base); }

  void Write(const std::string& relative, const std::string& text) {
    const fs::path file = content() / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  fs::path content() const { return _base / "content"; }
  std::string Check(const std::string& files) { return "check --content " + content().string() + " " + files; }

  fs::path _base;
};

TEST_F(KelvorLevel, CleanFilesPrintNothingAndExitZero) {
  const CheckerRun run = Execute(Check("prefabs/track.json scenes/main.json scenes/build.json levels/level01.json " +
                                (content() / "prefabs/track.json").string()));
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.lines.empty()) << run.lines.front();
}

TEST_F(KelvorLevel, EveryProblemIsPrintedOnItsOwnLine) {
  Write("prefabs/broken.json", "{\"name\": \"Broken\",\n \"children\": [}\n");
  Write("prefabs/typo.json", R"({"name": "Typo", "components": [{"type": "NoSuchComponent"}], "childern": []})");
  Write("prefabs/a.json", R"({"name": "A", "children": [{"prefab": "prefabs/b.json"}]})");
  Write("prefabs/b.json", R"({"name": "B", "children": [{"prefab": "prefabs/a.json"}]})");
  Write("prefabs/escape.json", R"({"name": "E", "children": [{"prefab": "../../etc/passwd"}, {"prefab": "prefabs/none.json"}]})");
  Write("scenes/bad.json", R"({"roots": [{"name": "Ok"}, {"name": "Bad", "transform": {"scale": [1, 1]}}]})");
  const CheckerRun run = Execute(Check("prefabs/broken.json prefabs/typo.json prefabs/a.json prefabs/escape.json "
                                "scenes/bad.json levels/no_level.json missing.json"));
  EXPECT_EQ(run.status, 1);
  const std::vector<std::string> expected = {
      "prefabs/broken.json: line 2, column 15: malformed JSON: syntax error while parsing value - unexpected '}'; "
      "expected '[', '{', or a literal",
      "prefabs/typo.json: /childern: unknown key \"childern\"",
      "prefabs/typo.json: /components/0/type: unknown component type \"NoSuchComponent\"",
      "prefabs/a.json: /children/0/prefab: prefab \"prefabs/b.json\" failed to load",
      "prefabs/b.json: /children/0/prefab: nested prefab cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json",
      "prefabs/escape.json: /children/0/prefab: asset path \"../../etc/passwd\" leaves the content folder",
      "prefabs/escape.json: /children/1/prefab: asset \"prefabs/none.json\" not found",
      "scenes/bad.json: /roots/1/transform/scale: expected an array of 3 numbers, found an array",
      "levels/no_level.json: a level's root must carry a LevelMono component",
      "missing.json: asset \"missing.json\" not found",
  };
  EXPECT_EQ(run.lines, expected);
}

// What ships is what is checked: the scene list (with every scene it names) and every level.
TEST_F(KelvorLevel, TheShippedContentIsClean) {
  const fs::path repo = fs::path(std::getenv("KV_SOURCE_DIR") ? std::getenv("KV_SOURCE_DIR") : ".") / "content";
  ASSERT_TRUE(fs::is_directory(repo)) << repo << ": run through ctest or set KV_SOURCE_DIR";
  std::string files = (repo / "scenes/build.json").string();
  if (fs::is_directory(repo / "levels")) {
    for (const auto& entry : fs::directory_iterator(repo / "levels")) {
      if (entry.path().extension() == ".json") files += " " + entry.path().string();
    }
  }
  const CheckerRun run = Execute("check --content " + repo.string() + " " + files);
  EXPECT_EQ(run.status, 0);
  for (const std::string& line : run.lines) ADD_FAILURE() << line;
}

TEST_F(KelvorLevel, UsageErrorsAreNotDataProblems) {
  EXPECT_EQ(Execute("").status, 2);
  EXPECT_EQ(Execute("check").status, 2);
  EXPECT_EQ(Execute("--help").status, 0);
}

}  // namespace
