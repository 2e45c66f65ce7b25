#pragma once
// Ref<T>: a weak handle to an engine object. It never owns; it reads as empty (compares equal to
// nullptr) once the object has been destroyed, exactly like a destroyed object compares to null
// in the engine the game was designed for. Keep Refs across frames, never raw pointers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads naturally as `Ref<T> r = nullptr;`
  Ref(T* object) { Assign(object); }  // NOLINT
  Ref(T& object) { Assign(&object); }  // NOLINT

  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) {  // NOLINT
    Assign(static_cast<T*>(other.get()));
  }

  // The object, or nullptr when the handle is empty or the object is gone. Transient: do not keep.
  T* get() const {
    if (_generation == 0) return nullptr;
    Object* object = detail::ResolveHandle(_index, _generation);
    if constexpr (std::is_same_v<T, Object>) {
      return object;
    } else {
      return static_cast<T*>(object);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  // The same object was referenced, alive or not (identity, not liveness).
  bool SameAs(const Ref& other) const {
    return _index == other._index && _generation == other._generation;
  }
  friend bool operator==(const Ref& a, const Ref& b) {
    T* pa = a.get();
    T* pb = b.get();
    return pa == pb;
  }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  // Ref<U> to the same object when it is a U, else empty.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  void Reset() { _index = _generation = 0; }
  uint64_t Key() const { return (static_cast<uint64_t>(_generation) << 32) | _index; }

 private:
  void Assign(T* object) {
    if (object == nullptr) return;
    const Object* base = object;
    _index = base->HandleIndex();
    _generation = base->HandleGeneration();
  }
  uint32_t _index = 0;
  uint32_t _generation = 0;
};

}  // namespace engine

template <class T>
struct std::hash<engine::Ref<T>> {
  size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<uint64_t>{}(r.Key()); }
};
