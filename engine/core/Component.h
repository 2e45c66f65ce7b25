#pragma once
// A part of a game object. Owned by its game object; created with GameObject::AddComponent<T>()
// and destroyed with engine::Destroy().
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/detail/ComponentClass.h"

namespace engine {

class GameObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override;

  // The owning game object; valid for the whole life of the component.
  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;

  const std::string& name() const override;
  void SetName(std::string name) override;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  template <class T>
  friend T* ComponentCast(Component* component);

  template <class T>
  T* CastTo(uint32_t query) {
    using Answer = detail::ComponentClass::Answer;
    if (_class == nullptr) return dynamic_cast<T*>(this);  // not on a game object (yet)
    switch (_class->Find(query)) {
      case Answer::Yes:
        // The class is a T: a base class reaches its one Component part without a search; an
        // interface beside Component still needs the cross-cast.
        if constexpr (requires(Component* c) { static_cast<T*>(c); }) {
          return static_cast<T*>(this);
        } else {
          return dynamic_cast<T*>(this);
        }
      case Answer::No:
        return nullptr;
      case Answer::Unknown:
        break;
    }
    T* t = dynamic_cast<T*>(this);
    _class->Remember(query, t != nullptr);
    return t;
  }

  GameObject* _gameObject = nullptr;
  // The record of this component's concrete class, set when it is added to its game object.
  detail::ComponentClass* _class = nullptr;
};

// dynamic_cast<T*>(component) for components on a game object, its answer remembered per class:
// a base class or an interface of the component's class finds it exactly as dynamic_cast does.
template <class T>
T* ComponentCast(Component* component) {
  if (component == nullptr) return nullptr;
  return component->CastTo<T>(detail::ComponentQueryOf<std::remove_cv_t<T>>());
}
template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<const T>(const_cast<Component*>(component));
}

}  // namespace engine
