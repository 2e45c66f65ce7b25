#include "engine/core/Object.h"

#include <vector>

#include "engine/core/Assert.h"

namespace engine {
namespace {

using detail::HandleSlot;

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
      detail::handleTableView = {slots.data(), static_cast<uint32_t>(slots.size())};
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

// Never destroyed: objects owned by other statics may still go, and Refs be read, at exit.
HandleTable& Table() {
  static HandleTable& table = *new HandleTable;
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
constinit HandleTableView handleTableView;
}  // namespace detail

}  // namespace engine
