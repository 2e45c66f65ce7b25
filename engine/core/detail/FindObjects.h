/*
 * Searches the loaded scenes for components by walking each hierarchy depth first, parents before
 * children. The visitor's return value steers the walk: the single search ends at its first hit,
 * while the collecting one returns false so that it goes through every active object.
 */
#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace detail {
// Visits active objects of every loaded scene in order, stopping when `visit` returns true.
template <class F>
bool VisitActive(GameObject& object, F& visit) {
  // An inactive object hides its whole subtree, since its descendants are inactive in the
  // hierarchy too.
  if (!object.activeInHierarchy()) return false;
  if (visit(object)) return true;
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) {
    if (VisitActive(t.GetChild(i).gameObject(), visit)) return true;
  }
  return false;
}
template <class F>
void VisitActiveObjects(F visit) {
  for (size_t s = 0; s < SceneManager::sceneCount(); ++s) {
    Scene& scene = SceneManager::GetSceneAt(s);
    for (GameObject* root : scene.GetRootGameObjects()) {
      if (VisitActive(*root, visit)) return;
    }
  }
}
}  // namespace detail

template <class T>
T* FindObjectOfType() {
  T* found = nullptr;
  detail::VisitActiveObjects([&](GameObject& o) {
    found = o.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> found;
  detail::VisitActiveObjects([&](GameObject& o) {
    o.GetComponents(found);
    return false;
  });
  return found;
}
}  // namespace engine
