/*
 * Builds game objects inside a scene, keeps the active flags of a subtree consistent and turns
 * destroy requests into queued or immediate teardown. Creation hands ownership to the scene
 * through Adopt, while Attach and RefreshHierarchyActivity call LifecycleAccess to wake or disable
 * behaviours. Destroy only marks and queues, leaving the teardown to EngineState::RunDestruction,
 * whereas DestroyImmediate does it before returning.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/detail/EngineState.h"
#include "engine/core/detail/ScratchVectors.h"

namespace engine {

GameObject& GameObject::Create(std::string name, Transform* parent) {
  Scene& scene = parent ? parent->gameObject().scene() : detail::CurrentState().EnsureActiveScene();
  GameObject& object = CreateIn(scene, std::move(name));
  if (parent) object.transform().SetParent(parent, false);
  return object;
}

GameObject& GameObject::CreateIn(Scene& scene, std::string name) {
  // Uses new directly because the constructor is private and std::make_unique cannot reach it.
  return scene.Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name), scene)));
}

GameObject::GameObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene) {
  auto transform = std::make_unique<Transform>();
  // Wired by hand because AddComponent refuses a Transform. Going in first keeps it at the front
  // of the list for the object's whole life.
  transform->_gameObject = this;
  transform->_class = &detail::kComponentClassOf<Transform>;
  _transform = transform.get();
  _components.push_back(std::move(transform));
  NoteComponentsChanged();
}

void GameObject::NoteComponentsChanged() {
  // One counter serves all objects. Relaxed order is enough, as only uniqueness matters, and
  // adding 1 keeps zero from being issued.
  static std::atomic<uint64_t> versions{0};
  _componentsVersion = versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

GameObject::~GameObject() {
  // Components go in reverse order of addition; the Transform, added first, goes last.
  while (!_components.empty()) _components.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->_gameObject = this;
  Component& c = *component;
  // Stored before any callback runs, so Awake can already find the component through GetComponent.
  _components.push_back(std::move(component));
  NoteComponentsChanged();
  // A component added to an object that is already marked shares its fate and is not woken.
  if (IsDestroyPending()) {
    detail::LifecycleAccess::MarkPending(c);
    return;
  }
  if (auto* b = ComponentCast<Behaviour>(&c); b != nullptr && _activeInHierarchy) {
    detail::LifecycleAccess::Activate(*b);
  }
}

void GameObject::RemoveComponent(Component& component) {
  auto it = std::find_if(_components.begin(), _components.end(),
                         [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
  if (it != _components.end()) {
    _components.erase(it);
    NoteComponentsChanged();
  }
}

// Under an inactive parent only the object's own flag changes, and no callback runs.
void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshHierarchyActivity();
}

void GameObject::CollectActivityChanges(GameObject& object, bool parentActive, std::vector<Ref<GameObject>>& changed) {
  const bool now = parentActive && object._activeSelf;
  // Descendants depend on this object only through its effective flag, so an unchanged flag ends
  // the descent. A child switched off by itself stays off when its parent wakes, and its subtree
  // is skipped.
  if (now == object._activeInHierarchy) return;
  object._activeInHierarchy = now;
  changed.emplace_back(object);
  Transform& t = object.transform();
  for (size_t i = 0; i < t.childCount(); ++i) CollectActivityChanges(t.GetChild(i).gameObject(), now, changed);
}

void GameObject::RefreshHierarchyActivity() {
  const bool parentActive = _transform->parent() == nullptr || _transform->parent()->gameObject()._activeInHierarchy;
  // Activation callbacks may change activity again, which nests another pass.
  thread_local detail::ScratchVectors<Ref<GameObject>> scratch;
  auto lease = scratch.Take();
  std::vector<Ref<GameObject>>& changed = *lease;
  // Every flag of the subtree changes first, so callbacks see a consistent hierarchy.
  CollectActivityChanges(*this, parentActive, changed);
  for (const Ref<GameObject>& ref : changed) {
    GameObject* o = ref.get();
    if (o == nullptr) continue;
    const bool active = o->_activeInHierarchy;
    for (size_t i = 0; i < o->_components.size(); ++i) {
      auto* b = ComponentCast<Behaviour>(o->_components[i].get());
      // If a callback flipped this object's activity again, the nested pass has already handled
      // its behaviours, so the rest of this older change is dropped.
      if (b == nullptr || o->_activeInHierarchy != active) continue;
      if (active) {
        detail::LifecycleAccess::Activate(*b);
      } else {
        detail::LifecycleAccess::Deactivate(*b);
      }
    }
  }
}

void Destroy(Object* object, float delay) {
  if (object != nullptr) Destroy(*object, delay);
}

void Destroy(Object& object, float delay) {
  detail::EngineState& state = detail::CurrentState();
  if (object.IsDestroyPending()) return;
  if (delay > 0.0f) {
    // Keeps a handle instead of a pointer, since the object may die before it is due. It is not
    // marked yet and goes on updating: a delay of 2 at time 10 falls due at 12.
    state.delayedDestroys.push_back({object.HandleIndex(), object.HandleGeneration(), state.time + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    // Marks the whole subtree, but only the root is queued below; its teardown collects the
    // children.
    detail::LifecycleAccess::MarkSubtreeForDestroy(*go);
  } else if (dynamic_cast<Transform*>(&object) != nullptr) {
    Log::Error("Destroying the Transform component is not allowed: destroy the game object instead", &object);
    return;
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    detail::LifecycleAccess::MarkPending(*c);
    // Updates, routines and delayed calls stop now, while OnDisable and OnDestroy wait for the
    // queue.
    if (auto* b = ComponentCast<Behaviour>(c)) detail::LifecycleAccess::Suppress(*b);
  } else {
    Log::Error("Destroy: only game objects and components can be destroyed", &object);
    return;
  }
  state.destroyQueue.emplace_back(object);
}

// Does not check for a pending mark, so an object already queued can still be destroyed here. Its
// queue entry then resolves to null and is skipped.
void DestroyImmediate(Object& object) {
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    detail::LifecycleAccess::DestroyGameObjectNow(*go);
  } else if (dynamic_cast<Transform*>(&object) != nullptr) {
    Log::Error("Destroying the Transform component is not allowed: destroy the game object instead", &object);
  } else if (auto* c = dynamic_cast<Component*>(&object)) {
    detail::LifecycleAccess::DestroyComponentNow(*c);
  }
}

}  // namespace engine
