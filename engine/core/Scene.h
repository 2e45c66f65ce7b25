/*
 * Holds a scene's objects in two lists: one owns every object of the scene, children included, and
 * the other orders the roots. Transform and SceneManager reach the private functions as friends,
 * because reparenting and scene moves must update both lists.
 */
#pragma once
// A loaded scene: owns its game objects. Scenes are created and unloaded through SceneManager.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
namespace detail {
struct LifecycleAccess;
class EngineState;
}  // namespace detail

class Scene {
 public:
  explicit Scene(std::string name, int buildIndex = -1);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return _name; }
  int buildIndex() const { return _buildIndex; }
  const std::string& path() const { return _path; }
  void SetPath(std::string path) { _path = std::move(path); }
  bool isLoaded() const { return _loaded; }

  // Root objects in order. Transient: do not keep the pointers.
  const std::vector<GameObject*>& GetRootGameObjects() const { return _roots; }
  size_t rootCount() const { return _roots.size(); }
  size_t objectCount() const { return _objects.size(); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Engine;
  friend class SceneManager;
  friend struct detail::LifecycleAccess;
  friend class detail::EngineState;
  GameObject& Adopt(std::unique_ptr<GameObject> object, bool asRoot = true);
  std::unique_ptr<GameObject> Release(GameObject& object);
  void AddRoot(GameObject& object, size_t index);
  void RemoveRoot(GameObject& object);

  std::string _name;
  std::string _path;
  int _buildIndex;
  bool _loaded = true;
  // Each object's _sceneIndex is its slot here. Releasing an object reorders this list, so sibling
  // order must not be read from it.
  std::vector<std::unique_ptr<GameObject>> _objects;
  // Non-owning; the order is the sibling order that Transform reports for objects without a
  // parent.
  std::vector<GameObject*> _roots;
};

}  // namespace engine
