#pragma once
// One pool of the pool manager, as a designer lists it:
//   {"objectTemplate": "prefabs/coins/Coin.json", "poolSize": 30}
// The template is a prefab whose root carries the pooled component; that component's run-time
// type is the pool's key. Every copy is in exactly one of the two lists from its creation on.
#include <cstdint>
#include <optional>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/FieldTraits.h"
#include "game/coins/IPoolable.h"

namespace KelvorCore::GenericSystems {

class PoolManager;

class PoolObject {
 public:
  engine::PrefabRef<IPoolable> objectTemplate;
  // Copies made when the pool manager initializes.
  int32_t poolSize = 0;

  // The pooled components handed out / ready to hand out, oldest first. Transient.
  const std::vector<engine::Ref<engine::Component>>& ActiveObjects() const { return _activeObjects; }
  const std::vector<engine::Ref<engine::Component>>& InactiveObjects() const { return _inactiveObjects; }

 private:
  friend class PoolManager;
  std::vector<engine::Ref<engine::Component>> _activeObjects;
  std::vector<engine::Ref<engine::Component>> _inactiveObjects;
  // The template's pooled component type, once its prefab has been read.
  std::optional<std::type_index> _templateType;
};

}  // namespace KelvorCore::GenericSystems

namespace engine {

template <>
struct FieldTraits<KelvorCore::GenericSystems::PoolObject>
    : detail::PlainTraits<KelvorCore::GenericSystems::PoolObject> {
  static bool Read(const JsonValue& json, ReadContext& context, KelvorCore::GenericSystems::PoolObject& out);
  static JsonValue Write(const KelvorCore::GenericSystems::PoolObject& value, WriteContext& context);
};

}  // namespace engine
