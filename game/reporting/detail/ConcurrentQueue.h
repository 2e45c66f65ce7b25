#pragma once
// A first-in-first-out queue that any number of threads may fill without a lock while one thread
// at a time empties it. Each producer's items come out in the order it put them in. An item that
// a producer is still linking in may be missed by the consumer's current pass and is seen by the
// next one.
#include <atomic>
#include <optional>
#include <utility>

namespace KelvorCore::Scripts::detail {

template <class T>
class ConcurrentQueue {
 public:
  ConcurrentQueue() : _head(new Node), _tail(_head.load(std::memory_order_relaxed)) {}
  ~ConcurrentQueue() {
    Clear();
    delete _tail;
  }
  ConcurrentQueue(const ConcurrentQueue&) = delete;
  ConcurrentQueue& operator=(const ConcurrentQueue&) = delete;

  // Any thread.
  void Enqueue(T value) {
    Node* node = new Node;
    node->value.emplace(std::move(value));
    Node* previous = _head.exchange(node, std::memory_order_acq_rel);
    previous->next.store(node, std::memory_order_release);
  }

  // Consumer only. False when nothing (fully linked) is waiting.
  bool TryDequeue(T& out) {
    Node* next = _tail->next.load(std::memory_order_acquire);
    if (next == nullptr) return false;
    out = std::move(*next->value);
    next->value.reset();
    delete _tail;
    _tail = next;  // the emptied node is the new sentinel
    return true;
  }

  // Consumer only.
  bool IsEmpty() const { return _tail->next.load(std::memory_order_acquire) == nullptr; }

  // Consumer only.
  void Clear() {
    T dropped;
    while (TryDequeue(dropped)) {
    }
  }

 private:
  struct Node {
    std::atomic<Node*> next{nullptr};
    std::optional<T> value;
  };

  std::atomic<Node*> _head;  // the last node; producers append after it
  Node* _tail;               // the sentinel before the first item; consumer side
};

}  // namespace KelvorCore::Scripts::detail
