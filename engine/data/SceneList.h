#pragma once
// The scene list of the build (content/scenes/build.json): scene names and files in build-index
// order; the game starts with scene 0. Installing it makes SceneManager::LoadScene load scene
// files through an asset database.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Diagnostics.h"

namespace engine {

class AssetDatabase;

struct SceneListEntry {
  std::string name;  // what LoadScene(name) asks for
  std::string path;  // the scene file, content-relative
};

class SceneList {
 public:
  static constexpr std::string_view kDefaultPath = "scenes/build.json";

  // {"scenes": [{"name": "Logo", "path": "scenes/Logo.json"}, ...]}: names unique, files present.
  static DataResult<SceneList> Load(AssetDatabase& database, std::string_view path = kDefaultPath);

  const std::vector<SceneListEntry>& scenes() const { return _scenes; }
  // The build index of a scene name, or -1.
  int IndexOf(std::string_view name) const;

  // Installs the loader into the running engine's SceneManager. The database must outlive the
  // engine (or the next installation); scene files are loaded when asked for and cached there.
  // A scene that fails to load builds nothing; its problems are the load's error text.
  void Install(AssetDatabase& database) const;

 private:
  std::vector<SceneListEntry> _scenes;
};

}  // namespace engine
