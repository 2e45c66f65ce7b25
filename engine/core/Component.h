#pragma once
// A part of a game object. Owned by its game object; created with GameObject::AddComponent<T>()
// and destroyed with engine::Destroy().
#include <string>
#include <vector>

#include "engine/core/Object.h"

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
  GameObject* _gameObject = nullptr;
};

}  // namespace engine
