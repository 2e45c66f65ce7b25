#pragma once
// Instantiate: new object trees from a prefab template or from a live object. The whole tree is
// built inactive, its fields set and its references resolved inside the copy, and only then
// activated, so Awake and OnEnable see finished objects, parents first. The returned references
// are transient: keep a Ref.
#include <concepts>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/Prefab.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;

// The root gets this world position and rotation (its scale stays the prefab's), under `parent`
// or as a root of the active scene.
GameObject& Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// The root keeps the prefab's own local position, rotation and scale, under `parent`.
GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);

// Loads the prefab (cached) and builds it. A prefab that fails to load builds nothing: every
// problem is written to the log at error level and returned.
DataResult<Ref<GameObject>> Instantiate(const AssetRef<Prefab>& prefab, const Vector3& position,
                                        const Quaternion& rotation, Transform* parent = nullptr);
// The same, and the new root's T (the prefab's root must carry one).
template <class T>
DataResult<Ref<T>> Instantiate(const PrefabRef<T>& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr);

// A copy of a live object and its subtree with the current values of their designer fields;
// references to objects inside the copied tree point to the copies, others stay. Every
// component must be of a registered type (throws engine::NotSupportedException otherwise,
// before anything is built).
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
// Copies the component's object and returns the copy's matching component.
template <class T>
  requires std::derived_from<T, Component>
T& Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);
template <class T>
  requires std::derived_from<T, Component>
T& Instantiate(const T& original, Transform* parent = nullptr);

namespace detail {
// Builds every root of a scene template into `scene` (the scene loader's work).
void BuildScene(const Prefab& scene, Scene& into);
// The copy of `original` among the components of `copy` (same position in the tree).
Component& MatchingComponent(const Component& original, GameObject& copy);
void LogProblems(const std::vector<Diagnostic>& problems);
}  // namespace detail

template <class T>
DataResult<Ref<T>> Instantiate(const PrefabRef<T>& prefab, const Vector3& position, const Quaternion& rotation,
                               Transform* parent) {
  DataResult<std::shared_ptr<const Prefab>> loaded = prefab.Load();
  if (!loaded) {
    detail::LogProblems(loaded.problems());
    return loaded.problems();
  }
  GameObject& root = Instantiate(*loaded.value(), position, rotation, parent);
  return Ref<T>(root.GetComponent<T>());
}

template <class T>
  requires std::derived_from<T, Component>
T& Instantiate(const T& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
  GameObject& copy = Instantiate(original.gameObject(), position, rotation, parent);
  return static_cast<T&>(detail::MatchingComponent(original, copy));
}

template <class T>
  requires std::derived_from<T, Component>
T& Instantiate(const T& original, Transform* parent) {
  GameObject& copy = Instantiate(original.gameObject(), parent);
  return static_cast<T&>(detail::MatchingComponent(original, copy));
}

}  // namespace engine
