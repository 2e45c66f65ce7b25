#pragma once
// A loaded prefab (one object tree) or scene (several roots): an immutable template made by the
// asset database, which owns and caches it. Instantiate builds objects from it.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class ComponentTypeInfo;
namespace detail {
struct PrefabData;
}

class Prefab {
 public:
  Prefab(std::string path, std::unique_ptr<const detail::PrefabData> data);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  // The content-relative path it was loaded from (the name used in messages).
  const std::string& path() const { return _path; }
  bool isScene() const;
  // The name of the (first) root object.
  const std::string& name() const;
  size_t nodeCount() const;
  size_t componentCount() const;
  // The registered types of the root's components, in order (first root of a scene).
  std::vector<const ComponentTypeInfo*> RootComponentTypes() const;
  // The same one by one, without a list: checked at every instantiation through a typed reference.
  size_t rootComponentCount() const;
  const ComponentTypeInfo& rootComponentType(size_t index) const;
  // Some component of the root is a `type` (or a registered type derived from it).
  bool RootHas(const ComponentTypeInfo& type) const;

  const detail::PrefabData& data() const { return *_data; }

 private:
  std::string _path;
  std::unique_ptr<const detail::PrefabData> _data;
};

}  // namespace engine
