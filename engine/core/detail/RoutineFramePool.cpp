#include "engine/core/detail/RoutineFramePool.h"

#include <array>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_ROUTINE_POOL_ASAN 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define KV_ROUTINE_POOL_ASAN 1
#endif
#ifdef KV_ROUTINE_POOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace engine::detail {
namespace {

// Frames are rounded up to a multiple of kStep; larger ones than kLargest are not kept.
constexpr std::size_t kStep = 64;
constexpr std::size_t kLargest = 4096;
constexpr std::size_t kClasses = kLargest / kStep;

struct FreeBlock {
  FreeBlock* next;
};

// True once this thread's lists are gone: a frame freed later (by an engine that outlives them
// at exit) goes straight back to the heap.
thread_local bool t_listsEnded = false;

class Lists {
 public:
  ~Lists() {
    t_listsEnded = true;
    for (FreeBlock*& head : _heads) {
      while (head != nullptr) {
        FreeBlock* block = head;
        Unpoison(block, sizeof(FreeBlock));
        head = block->next;
        ::operator delete(block);
      }
    }
  }
  FreeBlock*& Head(std::size_t size) { return _heads[(size - 1) / kStep]; }

  // Under AddressSanitizer a kept frame reads as freed memory, so a routine resumed after its
  // frame was destroyed is still reported; only the list's link is left readable.
  static void Poison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef KV_ROUTINE_POOL_ASAN
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
  }
  static void Unpoison([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size) {
#ifdef KV_ROUTINE_POOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
  }

 private:
  std::array<FreeBlock*, kClasses> _heads{};
};

thread_local Lists t_lists;

std::size_t Rounded(std::size_t size) { return (size + kStep - 1) / kStep * kStep; }

}  // namespace

void* RoutineFramePool::Allocate(std::size_t size) {
  if (size == 0 || size > kLargest || t_listsEnded) return ::operator new(size);
  FreeBlock*& head = t_lists.Head(size);
  if (head == nullptr) return ::operator new(Rounded(size));
  FreeBlock* block = head;
  Lists::Unpoison(block, Rounded(size));
  head = block->next;
  return block;
}

void RoutineFramePool::Free(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) return;
  if (size == 0 || size > kLargest || t_listsEnded) {
    ::operator delete(frame);
    return;
  }
  FreeBlock*& head = t_lists.Head(size);
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = head;
  head = block;
  Lists::Poison(static_cast<char*>(frame) + sizeof(FreeBlock), Rounded(size) - sizeof(FreeBlock));
}

}  // namespace engine::detail
