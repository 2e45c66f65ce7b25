#pragma once
// A node of the scene: a name, an active flag, a layer, a tag, a Transform and components.
// Owned by its scene; create with GameObject::Create, destroy with engine::Destroy.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class Behaviour;

class GameObject final : public Object {
 public:
  // Creates an active object in `parent`'s scene (under `parent`), else in the active scene.
  // The reference is transient: keep a Ref<GameObject>.
  static GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr);
  // Creates the object in a given scene, as a root.
  static GameObject& CreateIn(Scene& scene, std::string name = "GameObject");
  ~GameObject() override;

  Transform& transform() { return *_transform; }
  const Transform& transform() const { return *_transform; }
  Scene& scene() const { return *_scene; }

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Runs Awake/OnEnable or OnDisable on every behaviour whose activity changes, parents first.
  void SetActive(bool active);

  int layer() const { return _layer; }
  void SetLayer(int layer) {
    if (layer == _layer) return;
    _layer = layer;
    if (s_layerWatcher != nullptr) s_layerWatcher(*this);
  }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return _tag == tag; }

  // Adds a component constructed from `args`. A behaviour added to an active object is woken
  // (Awake, OnEnable) before this returns; its Start runs before its first update.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
    static_assert(!std::is_same_v<T, Transform>, "every game object already has its Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    component->Component::_class = &detail::kComponentClassOf<T>;
    T& result = *component;
    Attach(std::move(component));
    return result;
  }

  // The first component that is a T (dynamic_cast's answer, remembered per class: see
  // ComponentCast), in the order the components were added.
  template <class T>
  T* GetComponent() const {
    const uint32_t query = detail::ComponentQueryOf<std::remove_cv_t<T>>();
    for (const auto& c : _components) {
      if (T* t = c->template CastTo<T>(query)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    const uint32_t query = detail::ComponentQueryOf<std::remove_cv_t<T>>();
    for (const auto& c : _components) {
      if (T* t = c->template CastTo<T>(query)) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth first, this object included; inactive objects only when asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (size_t i = 0; i < _transform->childCount(); ++i) {
      if (T* t = _transform->GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (size_t i = 0; i < _transform->childCount(); ++i) {
      _transform->GetChild(i).gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = _transform; t != nullptr; t = t->parent()) {
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }

  // Every component in order, the Transform first. Transient: do not keep.
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  // Changes whenever a component is added or removed, and no two objects (nor two states of one
  // object's list) share a value: what is cached from the list can be checked against it cheaply.
  uint64_t componentsVersion() const { return _componentsVersion; }

  // Engine-internal: the system that keeps a copy of each object's layer beside its own data
  // (physics, for its queries) is told whenever an object's layer changes.
  using LayerWatcher = void (*)(GameObject& object);
  static void SetLayerWatcher(LayerWatcher watcher) { s_layerWatcher = watcher; }

 private:
  friend class Scene;
  friend class Engine;
  friend class Transform;
  friend struct detail::LifecycleAccess;
  friend class detail::EngineState;
  friend class SceneManager;
  GameObject(std::string name, Scene& scene);
  void Attach(std::unique_ptr<Component> component);
  void RemoveComponent(Component& component);
  void NoteComponentsChanged();
  // Recomputes activeInHierarchy below a changed node and runs the activation callbacks.
  void RefreshHierarchyActivity();
  static void CollectActivityChanges(GameObject& object, bool parentActive, std::vector<Ref<GameObject>>& changed);

  Scene* _scene;
  Transform* _transform = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  uint64_t _componentsVersion = 0;
  int _layer = 0;
  static inline LayerWatcher s_layerWatcher = nullptr;
  std::string _tag = "Untagged";
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  int32_t _sceneIndex = -1;  // position in the scene's object list
};

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return _gameObject->GetComponentInParent<T>();
}

// Marks an object for destruction at the end of the frame (after `delay` seconds of scaled time
// when given). From then on its behaviours get no further update calls; OnDisable and OnDestroy
// run when it is actually destroyed. Destroying a game object destroys its children.
void Destroy(Object& object, float delay = 0.0f);
void Destroy(Object* object, float delay = 0.0f);
// Destroys at once. Avoid inside callbacks of the object itself.
void DestroyImmediate(Object& object);

}  // namespace engine
