#pragma once
// std::atomic<std::shared_ptr<T>> where the standard library has it, else the same operations
// under a lock (the browser build's library predates it; the browser build is single-threaded,
// so the lock never waits there).
#include <atomic>
#include <memory>
#include <mutex>

namespace engine::detail {

#if defined(__cpp_lib_atomic_shared_ptr)

template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;

#else

template <class T>
class AtomicSharedPtr {
 public:
  AtomicSharedPtr() = default;
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load(std::memory_order = std::memory_order_seq_cst) const {
    std::lock_guard lock(_mutex);
    return _value;
  }
  void store(std::shared_ptr<T> value, std::memory_order = std::memory_order_seq_cst) {
    std::shared_ptr<T> old;
    std::lock_guard lock(_mutex);
    old.swap(_value);
    _value = std::move(value);
  }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired,
                             std::memory_order = std::memory_order_seq_cst) {
    std::shared_ptr<T> old;
    std::lock_guard lock(_mutex);
    if (_value == expected) {
      old = std::move(_value);
      _value = std::move(desired);
      return true;
    }
    expected = _value;
    return false;
  }

 private:
  mutable std::mutex _mutex;
  std::shared_ptr<T> _value;
};

#endif

}  // namespace engine::detail
