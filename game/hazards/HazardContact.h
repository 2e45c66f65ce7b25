#pragma once
// The component a contact belongs to: on the collider's own object, or on its body's object when
// the collider is a child shape of a rigid body.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Scripts::InGame {

template <class T>
T* FindOnContact(engine::Collider& other) {
  if (T* found = other.gameObject().GetComponent<T>()) return found;
  if (engine::Rigidbody* body = other.attachedRigidbody()) return body->gameObject().GetComponent<T>();
  return nullptr;
}

// The trigger volume of a track element: the collider on its own object (nullptr without one).
inline engine::Collider* OwnTrigger(engine::GameObject& object) { return object.GetComponent<engine::Collider>(); }

}  // namespace Game::Scripts::InGame
