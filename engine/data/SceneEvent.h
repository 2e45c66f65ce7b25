#pragma once
// SceneEvent<>, SceneEvent<A>: a designer-bound notification. Data binds it to methods of objects
// of the same prefab or scene by name (a target path plus "Type.Method", with an optional fixed
// argument); code may add listeners too. A binding whose target was destroyed is skipped.
// Copying an event copies its bindings, not its code listeners (a cloned object gets the
// designer's wiring, not the subscriptions some other code made on the original).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/MethodInfo.h"

namespace engine {

// A fixed argument given by data; kind None passes the event's own argument, if any.
struct BindingArgument {
  MethodParam kind = MethodParam::None;
  int32_t intValue = 0;
  float floatValue = 0.0f;
  bool boolValue = false;
  std::string stringValue;
  friend bool operator==(const BindingArgument&, const BindingArgument&) = default;
};

struct SceneEventBinding {
  Ref<Object> target;  // a component, or a game object for GameObject methods
  const MethodInfo* method = nullptr;
  BindingArgument argument;
  friend bool operator==(const SceneEventBinding& a, const SceneEventBinding& b) {
    return a.target.SameAs(b.target) && a.method == b.method && a.argument == b.argument;
  }
};

namespace detail {
// Calls one binding; `dynamic` is the event's own argument (kind None for SceneEvent<>).
void InvokeBinding(const SceneEventBinding& binding, const MethodArgument& dynamic);

template <class A>
MethodArgument DynamicArgument(A& value) {
  MethodArgument a;
  a.kind = ParamKindOf<A>();
  if constexpr (std::is_same_v<std::remove_cv_t<A>, int32_t>) {
    a.intValue = value;
  } else if constexpr (std::is_same_v<std::remove_cv_t<A>, float>) {
    a.floatValue = value;
  } else if constexpr (std::is_same_v<std::remove_cv_t<A>, bool>) {
    a.boolValue = value;
  } else if constexpr (ParamKindOf<A>() == MethodParam::String) {
    a.stringValue = value;
  } else {
    a.object = const_cast<std::remove_cv_t<A>*>(&value);
    a.objectType = typeid(std::remove_cv_t<A>);
  }
  return a;
}
}  // namespace detail

template <class... Args>
class SceneEvent {
  static_assert(sizeof...(Args) <= 1, "a scene event passes at most one argument");

 public:
  SceneEvent() = default;
  SceneEvent(const SceneEvent& other) : _bindings(other._bindings) {}
  SceneEvent& operator=(const SceneEvent& other) {
    _bindings = other._bindings;
    return *this;
  }

  // Calls the bindings in order, then the code listeners. A binding may destroy objects; the
  // list is copied first so that changes made during the call apply to the next one.
  void Invoke(Args... args) const {
    const std::vector<SceneEventBinding> bindings = _bindings;
    MethodArgument dynamic;
    if constexpr (sizeof...(Args) == 1) dynamic = detail::DynamicArgument(args...);
    for (const SceneEventBinding& b : bindings) detail::InvokeBinding(b, dynamic);
    if (_listeners) _listeners->Raise(args...);
  }

  Subscription AddListener(std::function<void(Args...)> listener) {
    if (!_listeners) _listeners = std::make_unique<Event<Args...>>();
    return _listeners->Subscribe(std::move(listener));
  }
  void RemoveListener(Subscription subscription) {
    if (_listeners) _listeners->Unsubscribe(subscription);
  }

  // The designer's bindings, as loaded. Transient references.
  const std::vector<SceneEventBinding>& bindings() const { return _bindings; }
  std::vector<SceneEventBinding>& bindings() { return _bindings; }

 private:
  std::vector<SceneEventBinding> _bindings;
  std::unique_ptr<Event<Args...>> _listeners;
};

}  // namespace engine
