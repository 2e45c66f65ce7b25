#pragma once
// A component with an enabled flag and the lifecycle calls the engine makes: Awake, OnEnable,
// Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy and the trigger callbacks. Derived
// classes override what they need; never call engine::Behaviour's own versions of FixedUpdate,
// Update or LateUpdate from an override (the engine learns from that call that the step is not
// overridden and stops calling it).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
class Engine;

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool enabled() const { return _enabled; }
  // Calls OnEnable or OnDisable when the object is active in the hierarchy. Routines keep running
  // while a behaviour is disabled (only deactivating the object stops them).
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this behaviour. It runs at once up to its first suspension and is
  // stopped when the behaviour is destroyed or its object deactivated. Starting on an inactive
  // object logs an error and does not run it.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Calls `method` on this behaviour after `seconds` of scaled time (then every `repeatRate`
  // seconds for InvokeRepeating). Cancelled when the behaviour is destroyed or by CancelInvoke.
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    ScheduleInvoke(MethodKey(method), &CallMethod<T>, seconds, -1.0f);
  }
  template <class T>
  void InvokeRepeating(void (T::*method)(), float seconds, float repeatRate) {
    ScheduleInvoke(MethodKey(method), &CallMethod<T>, seconds, repeatRate);
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelInvokeKey(MethodKey(method));
  }
  void CancelInvoke();
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsInvokingKey(MethodKey(method));
  }
  bool IsInvoking() const;

  // Identifies one member function of one class; used to match Invoke with CancelInvoke.
  struct InvokeKey {
    const std::type_info* type = nullptr;
    std::array<std::byte, sizeof(void (Behaviour::*)())> bytes{};
    bool operator==(const InvokeKey& o) const { return *type == *o.type && bytes == o.bytes; }
  };
  using InvokeThunk = void (*)(Behaviour& self, const InvokeKey& key);

 protected:
  Behaviour() = default;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class Engine;
  friend class GameObject;
  friend class detail::RoutineScheduler;
  friend struct detail::LifecycleAccess;
  friend class detail::EngineState;
  friend class detail::CallbackList;

  template <class T>
  static InvokeKey MethodKey(void (T::*method)()) {
    static_assert(sizeof(method) == sizeof(void (Behaviour::*)()), "member pointer size");
    InvokeKey key;
    key.type = &typeid(T);
    std::memcpy(key.bytes.data(), &method, sizeof(method));
    return key;
  }
  // Calls the member that `key` names: the key already holds the member pointer, so a
  // scheduled call needs no closure (and scheduling or repeating one allocates nothing).
  template <class T>
  static void CallMethod(Behaviour& self, const InvokeKey& key) {
    void (T::*method)() = nullptr;
    std::memcpy(&method, key.bytes.data(), sizeof(method));
    (static_cast<T&>(self).*method)();
  }
  void ScheduleInvoke(const InvokeKey& key, InvokeThunk call, float seconds, float repeat);
  void CancelInvokeKey(const InvokeKey& key);
  bool IsInvokingKey(const InvokeKey& key) const;

  // Engine bookkeeping.
  enum : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
  bool _pendingStart = false;
  uint8_t _overrides = kFixedUpdate | kUpdate | kLateUpdate;  // cleared on the first base call
  int32_t _listIndex[3] = {-1, -1, -1};
  int32_t _startListIndex = -1;
  uint32_t _routineCount = 0;
  uint32_t _invokeCount = 0;
};

}  // namespace engine
