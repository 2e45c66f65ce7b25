#pragma once
// Event<Args...>: a multicast notification owned by whoever raises it. Handlers run in
// subscription order. The handler list is copy-on-write and swapped atomically, so handlers may
// subscribe or unsubscribe (themselves or others) while the event is being raised, and other
// threads may subscribe at any time. A raise sees the list as it was when the raise began.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/detail/AtomicSharedPtr.h"

namespace engine {

// Returned by Subscribe; pass it back to Unsubscribe. Zero is "no subscription".
struct Subscription {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  friend bool operator==(Subscription, Subscription) = default;
};

namespace detail {
uint64_t NextSubscriptionId();
}

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Subscription Subscribe(Handler handler) {
    Subscription s{detail::NextSubscriptionId()};
    // Copied, not moved, into the new list: a lost race retries the change.
    const Entry entry{s.id, std::move(handler)};
    Update([&](List& list) { list.push_back(entry); });
    return s;
  }
  // Removes one subscription; unknown or empty handles are ignored.
  void Unsubscribe(Subscription s) {
    if (!s) return;
    Update([&](List& list) {
      std::erase_if(list, [&](const Entry& e) { return e.id == s.id; });
    });
  }
  void Clear() { _handlers.store(nullptr, std::memory_order_release); }

  // Runs every handler in subscription order; does nothing when there is none.
  void Raise(Args... args) const {
    std::shared_ptr<const List> list = _handlers.load(std::memory_order_acquire);
    if (!list) return;
    for (const Entry& e : *list) e.handler(args...);
  }
  void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

  size_t handlerCount() const {
    auto list = _handlers.load(std::memory_order_acquire);
    return list ? list->size() : 0;
  }
  bool empty() const { return handlerCount() == 0; }

 private:
  struct Entry {
    uint64_t id;
    Handler handler;
  };
  using List = std::vector<Entry>;

  // The list a change replaces is kept as the spare for the next change and refilled in place
  // once no raise still reads it, so a subscribe or unsubscribe in steady play allocates nothing
  // (a handler whose captures do not fit std::function's own buffer still allocates when
  // copied). No lock is held while handlers are copied or destroyed: a handler's destructor may
  // change this event again.
  template <class F>
  void Update(F&& change) {
    std::shared_ptr<List> next = TakeSpare();
    std::shared_ptr<const List> current = _handlers.load(std::memory_order_acquire);
    for (;;) {
      if (next) {
        if (current) {
          next->assign(current->begin(), current->end());
        } else {
          next->clear();
        }
      } else {
        next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      }
      change(*next);
      std::shared_ptr<const List> replacement = next->empty() ? nullptr : next;
      if (_handlers.compare_exchange_weak(current, replacement, std::memory_order_acq_rel)) {
        // Made here as a mutable List, so writing through it later is sound.
        KeepSpare(next->empty() ? std::move(next) : std::const_pointer_cast<List>(std::move(current)));
        return;
      }
    }
  }
  // The spare when nothing else holds it (a raise may still be walking it).
  std::shared_ptr<List> TakeSpare() {
    std::lock_guard lock(_spareMutex);
    if (!_spare || _spare.use_count() != 1) return nullptr;
    // Pairs with the release of the last other owner, so its reads of the list come first.
    std::atomic_thread_fence(std::memory_order_acquire);
    return std::move(_spare);
  }
  void KeepSpare(std::shared_ptr<List> list) {
    if (!list) return;
    std::lock_guard lock(_spareMutex);
    _spare.swap(list);
    // The previous spare goes with `list`, after the lock is released.
  }

  detail::AtomicSharedPtr<const List> _handlers;
  std::mutex _spareMutex;
  std::shared_ptr<List> _spare;
};

}  // namespace engine
