#pragma once
// Reuses objects instead of creating and destroying them: one pool per template type, filled at
// initialization, grown by 10 copies whenever a hand-out finds it empty, never shrunk. Copies
// live under the manager while inactive. Found through the registry, which initializes it.
#include <cstdint>
#include <typeindex>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "game/coins/IPoolable.h"
#include "game/coins/PoolObject.h"
#include "game/frame/IInitializable.h"

namespace KelvorCore::GenericSystems {

class PoolManager : public engine::Behaviour, public Scripts::IInitializable {
 public:
  KV_COMPONENT_TYPE(PoolManager);

  static constexpr int32_t kGrowBy = 10;
  // The most copies a pool makes up front; a larger designer size is held to it with a warning.
  static constexpr int32_t kMaxPoolSize = 10000;

  // Designer list; the first pool whose template type matches is the one used.
  std::vector<PoolObject> poolObjectList;

  // Caches the transform and fills every pool, once.
  void Initialize() override;
  void SpawnObjects();

  // An active copy from the pool whose template type is exactly T, its Pool() called. Throws
  // engine::ArgumentException when no pool has that type. Owned by the scene: keep a Ref.
  template <class T>
  T& GetObject() {
    return static_cast<T&>(GetObject(typeid(T)));
  }
  // Gives `object` back to the pool of type T: Drop(), then it is ready to hand out again.
  // Throws engine::ArgumentException when no pool has that type.
  template <class T>
  void HideObject(T& object) {
    HideObject(typeid(T), object);
  }

  engine::Component& GetObject(std::type_index type);
  void HideObject(std::type_index type, engine::Component& object);

 private:
  PoolObject& FindPool(std::type_index type);
  // Reads the pool's template type from its prefab (logged when it cannot be read).
  void ResolveTemplateType(PoolObject& pool);
  void AddCopies(PoolObject& pool, int32_t count);

  bool _initialized = false;
  engine::Ref<engine::Transform> _transform;
};

}  // namespace KelvorCore::GenericSystems
