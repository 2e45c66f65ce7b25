#pragma once
// SmallFunction<R(Args...), Capacity>: a move-only callable that keeps its target inline when the
// target fits in `Capacity` bytes (a lambda capturing a few handles and values), so storing a
// callback allocates nothing. Larger targets, or targets that may throw when moved, go to the
// heap as std::function's would. An empty std::function or a null function pointer makes an
// empty SmallFunction, which tests false; calling an empty one is a caller bug.
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

#include "engine/core/Assert.h"

namespace engine {

template <class Signature, size_t Capacity = 64>
class SmallFunction;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

template <class R, class... Args, size_t Capacity>
class SmallFunction<R(Args...), Capacity> {
 public:
  SmallFunction() noexcept = default;
  SmallFunction(std::nullptr_t) noexcept {}  // NOLINT: reads naturally as `callback = nullptr`

  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, SmallFunction> &&
             std::is_invocable_r_v<R, std::decay_t<F>&, Args...>)
  SmallFunction(F&& f) {  // NOLINT: converts from any callable, like std::function
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn> || std::is_member_pointer_v<Fn> || detail::IsStdFunction<Fn>::value) {
      if (!f) return;
    }
    if constexpr (kInline<Fn>) {
      ::new (static_cast<void*>(_storage)) Fn(std::forward<F>(f));
      _ops = &kInlineOps<Fn>;
    } else {
      *reinterpret_cast<Fn**>(_storage) = new Fn(std::forward<F>(f));
      _ops = &kHeapOps<Fn>;
    }
  }

  SmallFunction(SmallFunction&& other) noexcept { MoveFrom(other); }
  SmallFunction& operator=(SmallFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      MoveFrom(other);
    }
    return *this;
  }
  SmallFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  SmallFunction(const SmallFunction&) = delete;
  SmallFunction& operator=(const SmallFunction&) = delete;
  ~SmallFunction() { Reset(); }

  explicit operator bool() const noexcept { return _ops != nullptr; }

  R operator()(Args... args) const {
    KV_ASSERT(_ops != nullptr, "an empty SmallFunction was called");
    return _ops->invoke(_storage, std::forward<Args>(args)...);
  }

  // Whether a target of type F is kept inline (no allocation).
  template <class F>
  static constexpr bool kInline = sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) &&
                                  std::is_nothrow_move_constructible_v<F>;

 private:
  struct Ops {
    R (*invoke)(void* storage, Args&&... args);
    void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
    void (*destroy)(void* storage) noexcept;
  };

  template <class Fn>
  static constexpr Ops kInlineOps{
      [](void* s, Args&&... args) -> R { return std::invoke(*static_cast<Fn*>(s), std::forward<Args>(args)...); },
      [](void* to, void* from) noexcept {
        ::new (to) Fn(std::move(*static_cast<Fn*>(from)));
        static_cast<Fn*>(from)->~Fn();
      },
      [](void* s) noexcept { static_cast<Fn*>(s)->~Fn(); },
  };
  template <class Fn>
  static constexpr Ops kHeapOps{
      [](void* s, Args&&... args) -> R { return std::invoke(**static_cast<Fn**>(s), std::forward<Args>(args)...); },
      [](void* to, void* from) noexcept { *static_cast<Fn**>(to) = *static_cast<Fn**>(from); },
      [](void* s) noexcept { delete *static_cast<Fn**>(s); },
  };

  void MoveFrom(SmallFunction& other) noexcept {
    if (other._ops == nullptr) return;
    other._ops->move(_storage, other._storage);
    _ops = other._ops;
    other._ops = nullptr;
  }
  void Reset() noexcept {
    if (_ops == nullptr) return;
    const Ops* ops = _ops;
    _ops = nullptr;
    ops->destroy(_storage);
  }

  static_assert(Capacity >= sizeof(void*), "the buffer must at least hold the heap pointer");
  alignas(std::max_align_t) mutable std::byte _storage[Capacity];
  const Ops* _ops = nullptr;
};

}  // namespace engine
