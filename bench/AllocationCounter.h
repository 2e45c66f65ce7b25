#pragma once
// Replaces the global operator new/delete to count heap allocations, so a benchmark can report
// allocations per frame. Include in exactly one translation unit of a benchmark executable.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace kvbench {
inline std::atomic<uint64_t> g_allocations{0};
inline std::atomic<bool> g_watching{false};
inline uint64_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

// Called for every allocation while a benchmark watches (its measured frames): a place for a
// debugger to stop at exactly the allocations it counts, with their call stacks:
//   gdb -batch -x stacks.gdb ./build/release/bench/bm_play_level
// where stacks.gdb holds "break kvbench::WatchedAllocation", "commands", "bt 12", "continue",
// "end" and "run", one a line.
[[gnu::noinline]] inline void WatchedAllocation() { asm volatile(""); }

// Watches allocations for the lifetime of the object.
class Watch {
 public:
  Watch() { g_watching.store(true, std::memory_order_relaxed); }
  ~Watch() { g_watching.store(false, std::memory_order_relaxed); }
  Watch(const Watch&) = delete;
  Watch& operator=(const Watch&) = delete;
};
}  // namespace kvbench

// GCC sees malloc/free through the replaced operators and reports them as mismatched.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  kvbench::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (kvbench::g_watching.load(std::memory_order_relaxed)) kvbench::WatchedAllocation();
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
