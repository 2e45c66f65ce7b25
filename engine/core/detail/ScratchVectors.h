#pragma once
// Reusable vectors for engine passes that can nest (a callback of one pass starts another pass
// of the same kind). Each depth of nesting has its own vector, kept with its capacity, so a pass
// allocates only the first times it sees a bigger batch than before.
#include <cstddef>
#include <deque>
#include <vector>

namespace engine::detail {

template <class T>
class ScratchVectors {
 public:
  // The vector of one pass: empty when taken, cleared again when the lease ends.
  class Lease {
   public:
    explicit Lease(ScratchVectors& owner) : _owner(owner), _vector(owner.Acquire()) {}
    ~Lease() {
      _vector.clear();
      --_owner._depth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    std::vector<T>& operator*() { return _vector; }
    std::vector<T>* operator->() { return &_vector; }

   private:
    ScratchVectors& _owner;
    std::vector<T>& _vector;
  };

  Lease Take() { return Lease(*this); }

 private:
  std::vector<T>& Acquire() {
    // A deque, so the vectors of outer passes stay where they are when a deeper one is added.
    if (_depth == _pool.size()) _pool.emplace_back();
    return _pool[_depth++];
  }
  std::deque<std::vector<T>> _pool;
  size_t _depth = 0;
};

}  // namespace engine::detail
