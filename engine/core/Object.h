#pragma once
// The root of everything the engine owns: game objects, components and loaded assets. An object
// is owned by exactly one place (the scene owns game objects, a game object its components);
// everyone else holds a Ref<T>, which reads as empty once the object is destroyed.
#include <cstdint>
#include <string>

namespace engine {

namespace detail {
struct LifecycleAccess;
class EngineState;
}  // namespace detail

class Object {
 public:
  Object();
  explicit Object(std::string name);
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Components report the name of their game object.
  virtual const std::string& name() const { return _name; }
  virtual void SetName(std::string name) { _name = std::move(name); }

  // Unique for the life of the process, never reused.
  int32_t GetInstanceID() const { return _instanceId; }

  // True between Destroy() and the end of the frame that actually destroys it.
  bool IsDestroyPending() const { return _destroyPending; }

  // Slot in the handle table; used by Ref<T>.
  uint32_t HandleIndex() const { return _handleIndex; }
  uint32_t HandleGeneration() const { return _handleGeneration; }

 protected:
  void MarkDestroyPending() { _destroyPending = true; }

 private:
  friend class GameObject;
  friend class Component;
  friend struct detail::LifecycleAccess;
  std::string _name;
  int32_t _instanceId;
  uint32_t _handleIndex;
  uint32_t _handleGeneration;
  bool _destroyPending = false;
};

namespace detail {
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The handle table as Ref<T> reads it, kept current by the table whenever it grows; inline, since
// every Ref read of a frame goes through it.
struct HandleTableView {
  const HandleSlot* slots = nullptr;
  uint32_t size = 0;
};
extern constinit HandleTableView handleTableView;

// Resolves a (slot, generation) pair to the live object, or nullptr when that object is gone.
// Game thread only.
inline Object* ResolveHandle(uint32_t index, uint32_t generation) {
  if (index >= handleTableView.size) return nullptr;
  const HandleSlot& slot = handleTableView.slots[index];
  return slot.generation == generation ? slot.object : nullptr;
}
}  // namespace detail

}  // namespace engine
