/*
 * Reads a JSON list of scenes into name and path pairs whose position is the build index, then
 * connects that list to SceneManager. Load collects content problems through one ReadContext and
 * returns either a full list or the problems, not a partial list. Install hands over two
 * callbacks: the resolver completes a request and loads its scene file through the database, and
 * the loader builds the objects. The loader indexes with the build index the resolver checked or
 * filled in, so it needs the resolver to have run first.
 */
#include "engine/data/SceneList.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Json.h"

namespace engine {

DataResult<SceneList> SceneList::Load(AssetDatabase& database, std::string_view path) {
  std::string file;
  if (std::string error = database.CheckAsset(path, file); !error.empty()) {
    return std::vector<Diagnostic>{Diagnostic{"", "", 0, 0, error}};
  }
  DataResult<std::string> text = database.ReadText(file);
  if (!text) return text.problems();
  DataResult<JsonValue> json = ParseJson(text.value(), file);
  if (!json) return json.problems();

  std::vector<Diagnostic> problems;
  ReadContext context(file, problems, &database);
  SceneList list;
  const JsonValue& doc = json.value();
  // Null covers both a document that is not an object and an object without the key, so one
  // message serves both, and the member loop below sees only an object.
  const JsonValue* scenes = doc.isObject() ? doc.Find("scenes") : nullptr;
  if (scenes == nullptr) {
    context.Expected("an object with a \"scenes\" list", doc);
    return problems;
  }
  for (const JsonMember& m : doc.members()) {
    if (m.key != "scenes") {
      ReadContext::Scope scope(context, m.key);
      context.Error("unknown key " + Quote(m.key) + " of the scene list");
    }
  }
  ReadContext::Scope scenesScope(context, "scenes");
  if (detail::ExpectArray(*scenes, context)) {
    for (size_t i = 0; i < scenes->items().size(); ++i) {
      ReadContext::Scope item(context, i);
      const JsonValue& entry = scenes->items()[i];
      if (!entry.isObject()) {
        context.Expected("a scene entry ({\"name\", \"path\"})", entry);
        continue;
      }
      SceneListEntry scene;
      // Tracks this entry alone: a bad entry is left out of the list, but the loop goes on so that
      // later entries get their problems reported too.
      bool ok = true;
      for (const JsonMember& m : entry.members()) {
        ReadContext::Scope scope(context, m.key);
        if (m.key == "name") {
          // The read stands left of && so that the name is still read and checked after an earlier
          // member has failed.
          ok = detail::ReadString(m.value, context, scene.name) && ok;
          if (ok && scene.name.empty()) {
            context.Error("a scene needs a name");
            ok = false;
          } else if (ok && list.IndexOf(scene.name) >= 0) {
            // IndexOf sees only entries accepted so far. This entry is not in the list yet, so it
            // cannot match itself.
            context.Error("scene " + Quote(scene.name) + " is listed twice");
            ok = false;
          }
        } else if (m.key == "path") {
          std::optional<std::string> p = context.ReadAssetPath(m.value);
          if (p && p->empty()) context.Error("a scene needs a file");
          ok = p && !p->empty() && ok;
          if (p) scene.path = *p;
        } else {
          context.Error("unknown key " + Quote(m.key) + " of a scene entry");
          ok = false;
        }
      }
      // Catches absent keys: {"name": "Logo"} gets through the member loop with ok still true and
      // an empty path. Entries already reported skip this second message.
      if (ok && (scene.name.empty() || scene.path.empty())) {
        context.Error("a scene entry needs a \"name\" and a \"path\"");
        ok = false;
      }
      if (ok) list._scenes.push_back(std::move(scene));
    }
  }
  // One problem refuses the whole list. Dropping just the bad entry would shift the indexes behind
  // it: without B, scene C of A, B, C would move from 2 to 1.
  if (!problems.empty()) return problems;
  return list;
}

int SceneList::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < _scenes.size(); ++i) {
    if (_scenes[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

void SceneList::Install(AssetDatabase& database) const {
  // The callbacks carry their own copies of the entries, so they do not depend on this SceneList
  // staying alive.
  std::vector<SceneListEntry> scenes = _scenes;
  // Resolving also parses the scene file (the database caches it for the loader), so bad data
  // refuses the load before the current scenes are unloaded.
  auto resolver = [scenes, db = &database](SceneManager::LoadRequest& request) -> std::string {
    // A name takes precedence: when a request carries both, the index found by name overwrites the
    // given one.
    if (!request.name.empty()) {
      const auto it = std::find_if(scenes.begin(), scenes.end(),
                                   [&](const SceneListEntry& e) { return e.name == request.name; });
      if (it == scenes.end()) return "it is not in the scene list";
      request.buildIndex = static_cast<int>(it - scenes.begin());
    } else if (request.buildIndex < 0 || static_cast<size_t>(request.buildIndex) >= scenes.size()) {
      return "there is no scene with that build index in the scene list";
    } else {
      request.name = scenes[static_cast<size_t>(request.buildIndex)].name;
    }
    DataResult<std::shared_ptr<const Prefab>> loaded = db->LoadScene(scenes[static_cast<size_t>(request.buildIndex)].path);
    // An empty string tells the caller that the request resolved.
    return loaded ? std::string() : loaded.ErrorText();
  };
  auto loader = [scenes, db = &database](const SceneManager::LoadRequest& request, Scene& scene) -> std::string {
    // No range check here, because the resolver has already refused indexes outside the list.
    const SceneListEntry& entry = scenes[static_cast<size_t>(request.buildIndex)];
    DataResult<std::shared_ptr<const Prefab>> loaded = db->LoadScene(entry.path);
    if (!loaded) return loaded.ErrorText();
    scene.SetPath(entry.path);
    detail::BuildScene(*loaded.value(), scene);
    return {};
  };
  SceneManager::SetLoader(std::move(loader), std::move(resolver));
}

}  // namespace engine
