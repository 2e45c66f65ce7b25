#pragma once
// AssetRef<T>: a reference to an asset file under content/ by its content-relative path
// ("prefabs/tray.json", "curves/pulse.json"). It names the asset; loading happens on Load(),
// through the asset database that read it, which caches what it loads. PrefabRef<T> is a prefab
// reference whose root must carry a T (a "template" of a component type).
#include <memory>
#include <string>

#include "engine/data/Diagnostics.h"

namespace engine {

class AssetDatabase;
class Prefab;

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  // `database` must outlive this reference and everything that loads through it.
  AssetRef(AssetDatabase& database, std::string path) : _database(&database), _path(std::move(path)) {}

  const std::string& path() const { return _path; }
  bool empty() const { return _path.empty(); }
  explicit operator bool() const { return !empty(); }
  AssetDatabase* database() const { return _database; }

  // Loads the asset (or takes it from the database's cache). Include AssetDatabase.h to call it.
  DataResult<std::shared_ptr<const T>> Load() const;

  friend bool operator==(const AssetRef& a, const AssetRef& b) { return a._path == b._path; }

 private:
  AssetDatabase* _database = nullptr;
  std::string _path;
};

template <class T>
class PrefabRef : public AssetRef<Prefab> {
 public:
  using Component = T;
  using AssetRef<Prefab>::AssetRef;
  // Also fails when the prefab's root carries no T.
  DataResult<std::shared_ptr<const Prefab>> Load() const;
};

}  // namespace engine
