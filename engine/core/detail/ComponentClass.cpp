#include "engine/core/detail/ComponentClass.h"

namespace engine::detail {

uint32_t NewComponentQuery() {
  static std::atomic<uint32_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void ComponentClass::Remember(uint32_t query, bool yes) {
  const uint32_t page = query / kPageSize;
  if (page >= kPages) return;
  std::atomic<uint8_t>* answers = _pages[page].load(std::memory_order_acquire);
  if (answers == nullptr) {
    // Pages live as long as the process: a record may be asked during static destruction.
    auto* fresh = new std::atomic<uint8_t>[kPageSize]();
    if (_pages[page].compare_exchange_strong(answers, fresh, std::memory_order_acq_rel, std::memory_order_acquire)) {
      answers = fresh;
    } else {
      delete[] fresh;  // another thread added the page first; `answers` now holds it
    }
  }
  answers[query % kPageSize].store(static_cast<uint8_t>(yes ? Answer::Yes : Answer::No), std::memory_order_relaxed);
}

}  // namespace engine::detail
