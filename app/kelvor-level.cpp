// kelvor-level check FILE...: validates prefabs, scenes, levels and the scene list with the loader
// the game uses, printing every problem on its own line ("file: /json/pointer: message").
// Exit status: 0 when every file is clean, 1 when any problem was found, 2 for a usage error.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Json.h"
#include "engine/data/SceneList.h"
#include "game/GameComponents.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetDatabase;
using engine::DataResult;
using engine::Diagnostic;

// Level files live under levels/; their root must carry the level component.
constexpr std::string_view kLevelFolder = "levels/";

// Takes each argument through path, text, JSON and loader in turn, stopping that file at the first
// stage that fails. Diagnostics gather in problems instead of being printed, so one bad file does
// not keep the later ones from being checked. The database is held by reference and must outlive
// the checker.
struct Checker {
  AssetDatabase& db;
  std::string levelComponent;
  std::vector<Diagnostic> problems;

  void Add(const std::vector<Diagnostic>& found) { problems.insert(problems.end(), found.begin(), found.end()); }
  void Add(std::string file, std::string message) { problems.push_back(Diagnostic{std::move(file), "", 0, 0, std::move(message)}); }

  // The content-relative path of a command-line file (engine::ContentPathOf).
  std::optional<std::string> ContentPath(const std::string& argument) {
    // A path that cannot be resolved is recorded here, so Check can simply return on an empty
    // optional.
    DataResult<std::string> path = engine::ContentPathOf(db, argument);
    if (!path) {
      Add(path.problems());
      return std::nullopt;
    }
    return path.value();
  }

  void Check(const std::string& argument) {
    std::optional<std::string> path = ContentPath(argument);
    if (!path) return;
    DataResult<std::string> text = db.ReadText(*path);
    if (!text) {
      Add(text.problems());
      return;
    }
    DataResult<engine::JsonValue> json = engine::ParseJson(text.value(), *path);
    if (!json) {
      Add(json.problems());
      return;
    }
    const engine::JsonValue& doc = json.value();
    // The root's keys choose the kind, not the folder. "scenes" is tested first, so a document
    // with both keys counts as a scene list; a root that is not an object falls through to the
    // prefab check. The parsed document serves only this choice, as the loaders are given the
    // path.
    if (doc.isObject() && doc.Find("scenes") != nullptr) {
      CheckSceneList(*path);
    } else if (doc.isObject() && doc.Find("roots") != nullptr) {
      Add(db.LoadScene(*path).problems());
    } else {
      CheckPrefab(*path);
    }
  }

  void CheckSceneList(const std::string& path) {
    DataResult<engine::SceneList> list = engine::SceneList::Load(db, path);
    if (!list) {
      Add(list.problems());
      return;
    }
    // Each listed scene is loaded even when an earlier one had problems.
    for (const engine::SceneListEntry& scene : list.value().scenes()) Add(db.LoadScene(scene.path).problems());
  }

  void CheckPrefab(const std::string& path) {
    DataResult<std::shared_ptr<const engine::Prefab>> prefab = db.LoadPrefab(path);
    if (!prefab) {
      Add(prefab.problems());
      return;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // "levels/a.json" gives 0 and goes on, "old/levels/a.json" gives npos and returns. An empty
    // component name turns the level rule off.
    if (path.rfind(kLevelFolder, 0) != 0 || levelComponent.empty()) return;
    // A null result must be handled before RootHas, which is given the dereferenced type.
    const engine::ComponentTypeInfo* level = db.registry().Find(levelComponent);
    if (level == nullptr) {
      Add(path, "a level's root must carry a " + levelComponent + " component, and no such component type is registered");
    } else if (!prefab.value()->RootHas(*level)) {
      Add(path, "a level's root must carry a " + levelComponent + " component");
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks Kelvor Runner data files with the game's loader."};
  app.require_subcommand(1);
  std::string content = AssetDatabase::DefaultContentRoot().string();
  std::string levelComponent = "LevelMono";
  std::vector<std::string> files;
  CLI::App* check = app.add_subcommand("check", "Validate prefabs, scenes, levels and scene lists; print every problem.");
  check->add_option("--content", content, "The content folder that asset paths are relative to")->capture_default_str();
  check->add_option("--level-component", levelComponent, "The component a level's root must carry (files under levels/)")
      ->capture_default_str();
  check->add_option("files", files, "Files to check (on disk, or relative to the content folder)")->required();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Help also arrives as an exception, with exit code 0. Other parse errors become 2, which
    // leaves 1 to mean problems in the files.
    return app.exit(e) == 0 ? 0 : 2;
  }

  // Component types are registered before any file is loaded; CheckPrefab finds the level
  // component by name.
  engine::RegisterEngineComponents();
  Game::RegisterGameComponents(engine::ComponentRegistry::Global());
  AssetDatabase db(content);
  Checker checker{db, levelComponent, {}};
  for (const std::string& file : files) checker.Check(file);
  // A broken prefab named on the command line and nested in another file is reported once.
  std::set<std::string> printed;
  for (const Diagnostic& d : checker.problems) {
    std::string line = d.ToString();
    if (printed.insert(line).second) std::cout << line << '\n';
  }
  // The status depends on the collected problems, not on the lines left after duplicates are
  // dropped.
  return checker.problems.empty() ? 0 : 1;
}
