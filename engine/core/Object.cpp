#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace engine {
namespace {

struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};

// Slot 0 is never handed out so that a default Ref (index 0, generation 0) is always empty.
struct HandleTable {
  std::vector<HandleSlot> slots{1};
  std::vector<uint32_t> freeList;

  uint32_t Acquire(Object* object) {
    uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].object = object;
    return index;
  }

  void Release(uint32_t index) {
    HandleSlot& slot = slots[index];
    slot.object = nullptr;
    // Generation 0 marks an empty Ref, so it is skipped on wrap-around.
    if (++slot.generation == 0) slot.generation = 1;
    freeList.push_back(index);
  }
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

int32_t NextInstanceId() {
  static int32_t next = 0;
  return ++next;
}

}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name) : _name(std::move(name)), _instanceId(NextInstanceId()) {
  _handleIndex = Table().Acquire(this);
  _handleGeneration = Table().slots[_handleIndex].generation;
}

Object::~Object() { Table().Release(_handleIndex); }

namespace detail {
Object* ResolveHandle(uint32_t index, uint32_t generation) {
  const HandleTable& table = Table();
  if (index >= table.slots.size()) return nullptr;
  const HandleSlot& slot = table.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}
}  // namespace detail

}  // namespace engine
