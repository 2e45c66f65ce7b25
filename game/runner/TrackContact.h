#pragma once
// What a contact touched: the component on the collider's own object, or on its body's object
// when the collider is a child of the body.
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Game::Scripts::InGame {

struct TrackContact {
  template <class T>
  static T* Find(engine::Collider& other) {
    if (T* found = other.gameObject().GetComponent<T>()) return found;
    if (engine::Rigidbody* body = other.attachedRigidbody()) return body->gameObject().GetComponent<T>();
    return nullptr;
  }
};

}  // namespace Game::Scripts::InGame
