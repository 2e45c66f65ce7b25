/*
 * Keeps a scene's owning object list and its ordered root list in step as objects enter and leave.
 * Adopt takes ownership and Release hands it back, so moving an object between scenes is a Release
 * followed by an Adopt.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

// Objects are torn down (with callbacks) by the engine before a scene goes away; what is left
// here is memory only, children before parents.
Scene::~Scene() {
  _roots.clear();
  for (auto& object : _objects) {
    object->transform()._children.clear();
    object->transform()._parent = nullptr;
  }
  while (!_objects.empty()) _objects.pop_back();
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> object, bool asRoot) {
  GameObject& ref = *object;
  ref._scene = this;
  ref._sceneIndex = static_cast<int32_t>(_objects.size());
  _objects.push_back(std::move(object));
  if (asRoot) AddRoot(ref, SIZE_MAX);
  return ref;
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
  RemoveRoot(object);
  const auto index = static_cast<size_t>(object._sceneIndex);
  std::unique_ptr<GameObject> owned = std::move(_objects[index]);
  // The last object fills the gap: releasing slot 1 of 4 moves slot 3 there. An object already
  // last must skip this, since its slot is null by now.
  if (index + 1 != _objects.size()) {
    _objects[index] = std::move(_objects.back());
    _objects[index]->_sceneIndex = static_cast<int32_t>(index);
  }
  _objects.pop_back();
  object._sceneIndex = -1;
  return owned;
}

// An object already listed keeps its place; an index past the end appends.
void Scene::AddRoot(GameObject& object, size_t index) {
  if (std::find(_roots.begin(), _roots.end(), &object) != _roots.end()) return;
  _roots.insert(_roots.begin() + static_cast<std::ptrdiff_t>(std::min(index, _roots.size())), &object);
}

void Scene::RemoveRoot(GameObject& object) { std::erase(_roots, &object); }

}  // namespace engine
