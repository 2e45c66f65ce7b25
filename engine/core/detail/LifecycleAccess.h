#pragma once
// Engine-internal: lets engine modules (physics, UI, ...) deliver lifecycle and trigger calls to
// behaviours, whose callbacks are protected. Game code never includes this.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {
class Collider;
namespace detail {

// Calls the protected lifecycle functions of behaviours on the engine's behalf.
struct LifecycleAccess {
  static void Awake(Behaviour& b) { b.Awake(); }
  static void OnEnable(Behaviour& b) { b.OnEnable(); }
  static void Start(Behaviour& b) { b.Start(); }
  static void OnDisable(Behaviour& b) { b.OnDisable(); }
  static void OnDestroy(Behaviour& b) { b.OnDestroy(); }
  static void FixedUpdate(Behaviour& b) { b.FixedUpdate(); }
  static void Update(Behaviour& b) { b.Update(); }
  static void LateUpdate(Behaviour& b) { b.LateUpdate(); }
  static void OnApplicationFocus(Behaviour& b, bool v) { b.OnApplicationFocus(v); }
  static void OnApplicationPause(Behaviour& b, bool v) { b.OnApplicationPause(v); }
  static void OnApplicationQuit(Behaviour& b) { b.OnApplicationQuit(); }
  static void OnTriggerEnter(Behaviour& b, Collider& c) { b.OnTriggerEnter(c); }
  static void OnTriggerStay(Behaviour& b, Collider& c) { b.OnTriggerStay(c); }
  static void OnTriggerExit(Behaviour& b, Collider& c) { b.OnTriggerExit(c); }

  // Activity changes of one behaviour.
  static void Activate(Behaviour& b);    // object became active in hierarchy
  static void Deactivate(Behaviour& b);  // object became inactive in hierarchy
  static void Enable(Behaviour& b);      // OnEnable and list membership
  static void Disable(Behaviour& b);     // OnDisable and list membership
  static void Suppress(Behaviour& b);    // marked for destruction: no further calls
  static void TearDown(Behaviour& b);    // actual destruction: OnDisable, OnDestroy

  static void MarkSubtreeForDestroy(GameObject& object);
  // Destroys a game object and its subtree now: callbacks first (parents first), then memory.
  static void DestroyGameObjectNow(GameObject& object);
  static void DestroyComponentNow(Component& component);
  static void MarkPending(Object& object) { object.MarkDestroyPending(); }
};

}  // namespace detail
}  // namespace engine
