/*
 * Lends out prefab copies by component type and takes them back. GetObject and HideObject look up
 * the pool with FindPool and move a Ref between its active and inactive lists. AddCopies feeds the
 * inactive list, first through Initialize and SpawnObjects, later whenever GetObject finds it
 * empty.
 */
#include "game/coins/PoolManager.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "game/frame/DesignerValue.h"

namespace KelvorCore::GenericSystems {
namespace {

// IPoolable is not derived from Component, so the cast has to go through the object's run-time
// type.
IPoolable& AsPoolable(engine::Component& component) {
  auto* poolable = dynamic_cast<IPoolable*>(&component);
  if (poolable == nullptr) throw engine::ArgumentException("the pooled component is not an IPoolable");
  return *poolable;
}

}  // namespace

KV_COMPONENT(PoolManager, "PoolManager", KV_FIELD(poolObjectList))

void PoolManager::Initialize() {
  if (_initialized) return;
  // Set before the filling, so a repeated call, even one made while copies are being created, adds
  // no second set.
  _initialized = true;
  _transform = &transform();
  SpawnObjects();
}

void PoolManager::SpawnObjects() {
  for (PoolObject& pool : poolObjectList) {
    ResolveTemplateType(pool);
    AddCopies(pool, KelvorCore::Scripts::DesignerValue::Count(pool.poolSize, kMaxPoolSize, "PoolObject.poolSize", this));
  }
}

engine::Component& PoolManager::GetObject(std::type_index type) {
  PoolObject& pool = FindPool(type);
  // A copy destroyed by someone else (with a scene it was moved into) cannot come back.
  std::erase_if(pool._inactiveObjects, [](const engine::Ref<engine::Component>& c) { return !c; });
  // With 30 copies all handed out, this makes 10 more; one is taken below and 9 stay ready.
  if (pool._inactiveObjects.empty()) AddCopies(pool, kGrowBy);
  if (pool._inactiveObjects.empty()) {
    throw engine::InvalidOperationException("the pool of " + std::string(type.name()) + " cannot make copies");
  }
  // Taken from the front while HideObject appends at the back, so the copy idle longest goes out
  // first. The Ref is copied before the erase destroys the element.
  engine::Ref<engine::Component> taken = pool._inactiveObjects.front();
  pool._inactiveObjects.erase(pool._inactiveObjects.begin());
  pool._activeObjects.push_back(taken);
  engine::Component& component = *taken;
  component.gameObject().SetActive(true);
  AsPoolable(component).Pool();
  return component;
}

void PoolManager::HideObject(std::type_index type, engine::Component& object) {
  PoolObject& pool = FindPool(type);
  // A copy given back twice would sit twice in the inactive list and be handed to two bursts.
  const auto same = [&](const engine::Ref<engine::Component>& c) { return c.get() == &object; };
  if (std::any_of(pool._inactiveObjects.begin(), pool._inactiveObjects.end(), same)) {
    engine::Log::Warning("PoolManager: " + object.gameObject().name() + " was given back twice; kept once", this);
    return;
  }
  // Nothing here deactivates or reparents the object, so a component that needs either must do it
  // in Drop().
  AsPoolable(object).Drop();
  std::erase_if(pool._activeObjects, same);
  pool._inactiveObjects.emplace_back(&object);
}

// Pools without a type are tried again at each lookup, so a hand-out before Initialize can work. A
// type that stays unset equals no requested type, and the pool is passed over.
PoolObject& PoolManager::FindPool(std::type_index type) {
  for (PoolObject& pool : poolObjectList) {
    if (!pool._templateType) ResolveTemplateType(pool);
    if (pool._templateType == type) return pool;
  }
  throw engine::ArgumentException("no pool for " + std::string(type.name()));
}

void PoolManager::ResolveTemplateType(PoolObject& pool) {
  if (pool._templateType) return;
  engine::DataResult<std::shared_ptr<const engine::Prefab>> prefab = pool.objectTemplate.Load();
  if (!prefab) {
    engine::Log::Error("PoolManager: " + prefab.ErrorText(), this);
    return;
  }
  // The first poolable component of the root decides the key; later ones are ignored.
  for (const engine::ComponentTypeInfo* type : prefab.value()->RootComponentTypes()) {
    if (engine::detail::ComponentIsA<IPoolable>(*type)) {
      pool._templateType = type->type();
      return;
    }
  }
}

void PoolManager::AddCopies(PoolObject& pool, int32_t count) {
  if (!pool._templateType || count <= 0) return;
  engine::DataResult<std::shared_ptr<const engine::Prefab>> prefab = pool.objectTemplate.Load();
  if (!prefab) return;
  // `_transform` is empty until Initialize has run, but GetObject may grow a pool earlier.
  engine::Transform* parent = _transform ? _transform.get() : &transform();
  for (int32_t i = 0; i < count; ++i) {
    engine::GameObject& copy = engine::Instantiate(*prefab.value(), parent);
    copy.transform().SetPosition(engine::Vector3::zero());
    copy.SetActive(false);
    for (const auto& component : copy.components()) {
      const engine::Component& c = *component;
      // typeid on a reference gives the run-time type, so a derived class does not match. The
      // break keeps a copy from being listed twice when its root carries two such components.
      if (std::type_index(typeid(c)) == *pool._templateType) {
        pool._inactiveObjects.emplace_back(component.get());
        break;
      }
    }
  }
}

}  // namespace KelvorCore::GenericSystems
