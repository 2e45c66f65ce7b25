#pragma once
// The answers behind GetComponent<T>() and ComponentCast<T>(): whether a component's class is a T,
// remembered once per pair of classes. A plain dynamic_cast walks the class hierarchy every time
// and, with GCC, compares type names with strcmp across our libraries; the UI's tree walks, the
// cameras and the game's behaviours ask the same questions of the same classes every frame.
//
// Whether a class is a T (and where its T part sits) depends on the two classes only, never on the
// object, so the first dynamic_cast per pair answers every later question. Answers are kept in
// pages of bytes that are only ever added, with atomics, so a lookup from another thread sees
// either the answer or nothing (and then asks dynamic_cast itself).
#include <atomic>
#include <cstdint>
#include <type_traits>

namespace engine::detail {

// A dense number for each type T that components are asked to be, given on its first query.
uint32_t NewComponentQuery();

template <class T>
uint32_t ComponentQueryOf() {
  static const uint32_t query = NewComponentQuery();
  return query;
}

// The remembered answers of one concrete component class. Constant-initialized and trivially
// destructible, so it is usable at any point of the program's start and exit.
class ComponentClass {
 public:
  enum class Answer : uint8_t { Unknown = 0, No = 1, Yes = 2 };

  Answer Find(uint32_t query) const {
    const uint32_t page = query / kPageSize;
    if (page >= kPages) return Answer::Unknown;
    const std::atomic<uint8_t>* answers = _pages[page].load(std::memory_order_acquire);
    if (answers == nullptr) return Answer::Unknown;
    return static_cast<Answer>(answers[query % kPageSize].load(std::memory_order_relaxed));
  }
  // Queries past the table's size are not remembered: they keep asking dynamic_cast.
  void Remember(uint32_t query, bool yes);

 private:
  static constexpr uint32_t kPageSize = 64;
  static constexpr uint32_t kPages = 16;  // room for 1,024 queried types, several times what the game asks
  std::atomic<std::atomic<uint8_t>*> _pages[kPages] = {};
};

static_assert(std::is_trivially_destructible_v<ComponentClass>);

// One record per concrete class, set on every component when it is added to its game object.
template <class C>
inline constinit ComponentClass kComponentClassOf{};

}  // namespace engine::detail
