#pragma once
// The asset database: resolves content-relative asset paths inside one content folder, and loads
// and caches what they name (prefabs, scenes, curves, gradients, and any type a module adds a
// loader for). A path that leaves the content folder ("..", absolute, or through a link) is
// refused, never read. Game thread only.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/data/AssetRef.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/Prefab.h"

namespace engine {

namespace detail {
class TemplateBuilder;
}

class AssetDatabase {
 public:
  template <class T>
  using Loader = std::function<DataResult<std::shared_ptr<const T>>(AssetDatabase& database, const std::string& path)>;

  // `registry` names the component types that data may use; it must outlive the database.
  explicit AssetDatabase(std::filesystem::path contentRoot,
                         const ComponentRegistry& registry = ComponentRegistry::Global());
  ~AssetDatabase();
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // KV_CONTENT_DIR when set, else $KV_SOURCE_DIR/content, else ./content.
  static std::filesystem::path DefaultContentRoot();

  const std::filesystem::path& contentRoot() const;
  const ComponentRegistry& registry() const;

  // The path's normal form ("prefabs/./a.json" -> "prefabs/a.json") in `normalized`, or why it
  // is refused (absolute, "..", backslashes, empty); empty text when it is fine.
  static std::string NormalizePath(std::string_view path, std::string& normalized);
  // Like NormalizePath, and the file must exist inside the content folder after links are
  // followed. Empty text when it is fine. Paths found once are not looked up again (until
  // ClearCache): a level names the same element prefabs hundreds of times.
  std::string CheckAsset(std::string_view path, std::string& normalized) const;
  // The file an asset path names.
  DataResult<std::filesystem::path> Resolve(std::string_view path) const;
  DataResult<std::string> ReadText(std::string_view path) const;

  // Loaded once and cached, failures too (files are not expected to change while the game runs;
  // ClearCache forgets everything, found paths included).
  DataResult<std::shared_ptr<const Prefab>> LoadPrefab(std::string_view path);
  DataResult<std::shared_ptr<const Prefab>> LoadScene(std::string_view path);
  // From text in memory, not cached; `path` names it in messages.
  DataResult<std::shared_ptr<const Prefab>> ParsePrefab(std::string_view text, std::string_view path);
  DataResult<std::shared_ptr<const Prefab>> ParseScene(std::string_view text, std::string_view path);

  template <class T>
  DataResult<std::shared_ptr<const T>> Load(std::string_view path) {
    if constexpr (std::is_same_v<T, Prefab>) {
      return LoadPrefab(path);
    } else {
      DataResult<std::shared_ptr<const void>> loaded = LoadErased(typeid(T), path);
      if (!loaded) return loaded.problems();
      return std::static_pointer_cast<const T>(loaded.value());
    }
  }
  // Teaches the database to load assets of type T (materials, sprites, clips, ...).
  template <class T>
  void SetLoader(Loader<T> loader) {
    SetErasedLoader(typeid(T), [loader = std::move(loader)](AssetDatabase& db, const std::string& path)
                                   -> DataResult<std::shared_ptr<const void>> {
      DataResult<std::shared_ptr<const T>> r = loader(db, path);
      if (!r) return r.problems();
      return std::shared_ptr<const void>(r.value());
    });
  }

  void ClearCache();

 private:
  friend class detail::TemplateBuilder;
  using ErasedLoader = std::function<DataResult<std::shared_ptr<const void>>(AssetDatabase&, const std::string&)>;
  void SetErasedLoader(std::type_index type, ErasedLoader loader);
  DataResult<std::shared_ptr<const void>> LoadErased(std::type_index type, std::string_view path);
  DataResult<std::shared_ptr<const Prefab>> LoadTemplate(std::string_view path, bool scene);
  DataResult<std::shared_ptr<const Prefab>> BuildTemplate(std::string_view text, const std::string& path, bool scene);
  // Prefabs being built, outermost first: a nested instance of one of them is a cycle.
  std::vector<std::string>& building();
  // The full check of a path, following links; `file` is where it leads.
  std::string Locate(std::string_view path, std::string& normalized, std::filesystem::path& file) const;

  struct Impl;
  std::unique_ptr<Impl> _impl;
};

template <class T>
DataResult<std::shared_ptr<const T>> AssetRef<T>::Load() const {
  if (_database == nullptr || _path.empty()) {
    return std::vector<Diagnostic>{Diagnostic{"", "", 0, 0, "empty asset reference"}};
  }
  return _database->template Load<T>(_path);
}

template <class T>
DataResult<std::shared_ptr<const Prefab>> PrefabRef<T>::Load() const {
  DataResult<std::shared_ptr<const Prefab>> prefab = AssetRef<Prefab>::Load();
  if (!prefab) return prefab;
  for (size_t i = 0; i < prefab.value()->rootComponentCount(); ++i) {
    if (detail::ComponentIsA<T>(prefab.value()->rootComponentType(i))) return prefab;
  }
  const std::string name = database()->registry().DisplayName(typeid(T));
  return std::vector<Diagnostic>{Diagnostic{path(), "", 0, 0, "the root carries no " + name + " component"}};
}

}  // namespace engine
