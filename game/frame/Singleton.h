#pragma once
// The registry every manager and long-lived scene component is reached through: one instance per
// type, found in the loaded scenes (components) or created on first request (plain classes), and
// initialized when it first enters the registry. Each map is guarded by its own recursive lock:
// Initialize() runs under the lock and may ask the registry for other types on the same thread.
#include <memory>
#include <mutex>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "game/frame/InitializableInterfaceExtensions.h"
#include "game/frame/ReflectionHelper.h"
#include "game/frame/TypeExtensions.h"

namespace KelvorCore::Scripts {

class Singleton {
 public:
  Singleton() = delete;

  // The one instance of T. Engine objects are searched among the active objects of the loaded
  // scenes and may be nullptr (not in the scene, or destroyed since it was cached); plain classes
  // are created, owned by the registry for the life of the process. Transient pointer for engine
  // objects: keep an engine::Ref. Interfaces and abstract classes are not supported.
  template <class T>
  static T* Get() {
    static_assert(std::is_same_v<T, std::remove_cvref_t<T>>, "ask for the plain type");
    if constexpr (TypeExtensions::IsEngineObject<T>()) {
      return GetEngineObject<T>();
    } else if constexpr (TypeExtensions::IsPlainObject<T>()) {
      return GetPlainObject<T>();
    } else {
      throw engine::NotSupportedException(NotSupportedMessage(TypeExtensions::FullName<T>()));
    }
  }

  // The cached scene object of T, else the first active one in the loaded scenes (initialized and
  // cached), else nullptr with nothing cached so that a later call searches again. Once cached,
  // the entry is kept until Remove<T>(): a destroyed object then reads as nullptr.
  template <class T>
  static T* GetEngineObject() {
    static_assert(TypeExtensions::IsEngineObject<T>());
    std::lock_guard lock(SyncLockEngineObjects);
    const std::type_index key(typeid(T));
    if (auto it = EngineObjectInstances.find(key); it != EngineObjectInstances.end()) {
      return dynamic_cast<T*>(it->second.get());
    }
    T* found = engine::FindObjectOfType<T>();
    if (found == nullptr) return nullptr;
    InitializableInterfaceExtensions::EnsureInitialize(*found);
    // An Initialize() that asked for T itself has registered it already; that entry stays.
    auto [it, inserted] = EngineObjectInstances.try_emplace(key, engine::Ref<engine::Object>(found));
    return dynamic_cast<T*>(it->second.get());
  }

  // The registry's instance of T, created with its parameterless constructor and initialized on
  // the first call. Owned by the registry; the pointer stays valid until Remove<T>().
  template <class T>
  static T* GetPlainObject() {
    static_assert(TypeExtensions::IsPlainObject<T>());
    static_assert(std::is_default_constructible_v<T>,
                  "the registry creates plain classes with their parameterless constructor");
    std::lock_guard lock(SyncLockPureFabric);
    const std::type_index key(typeid(T));
    if (auto it = PureFabricInstances.find(key); it != PureFabricInstances.end()) {
      return static_cast<T*>(it->second.get());
    }
    std::shared_ptr<T> created = std::make_shared<T>();
    InitializableInterfaceExtensions::EnsureInitialize(*created);
    auto [it, inserted] = PureFabricInstances.try_emplace(key, std::move(created));
    return static_cast<T*>(it->second.get());
  }

  // One instance of every class in TInterface's implementation table, in table order, created and
  // initialized on the first call; later calls return the same instances. Owned by the registry.
  template <class TInterface>
  static std::vector<TInterface*> GetImplementationsOf() {
    std::lock_guard lock(SyncLockImplementations);
    const std::type_index key(typeid(TInterface));
    auto it = InterfaceInstances.find(key);
    if (it == InterfaceInstances.end()) {
      std::vector<std::shared_ptr<void>> created;
      for (const auto& implementation : ReflectionHelper::GetImplementationTypesOf<TInterface>()) {
        std::shared_ptr<TInterface> instance = implementation.create();
        InitializableInterfaceExtensions::EnsureInitialize(*instance);
        created.push_back(std::move(instance));
      }
      it = InterfaceInstances.try_emplace(key, std::move(created)).first;
    }
    std::vector<TInterface*> result;
    result.reserve(it->second.size());
    for (const auto& instance : it->second) result.push_back(static_cast<TInterface*>(instance.get()));
    return result;
  }

  // Forgets the cached instance of T so the next Get<T>() searches or creates anew; does nothing
  // when T is not cached. A forgotten plain instance is destroyed: pointers to it end here (kept
  // alive, each remove-and-get cycle would leak one instance for the life of the process).
  template <class T>
  static void Remove() {
    if constexpr (TypeExtensions::IsEngineObject<T>()) {
      std::lock_guard lock(SyncLockEngineObjects);
      EngineObjectInstances.erase(std::type_index(typeid(T)));
    } else {
      RemovePlainObject(std::type_index(typeid(T)));
    }
  }

  // Empties every map and destroys the instances the registry owns. For tests only: the game's
  // registry lives as long as the process.
  static void ResetForTests();

 private:
  static std::string NotSupportedMessage(const std::string& typeName);
  static void RemovePlainObject(std::type_index type);

  static std::recursive_mutex SyncLockPureFabric;
  static std::recursive_mutex SyncLockEngineObjects;
  static std::recursive_mutex SyncLockImplementations;
  static std::unordered_map<std::type_index, std::shared_ptr<void>> PureFabricInstances;
  static std::unordered_map<std::type_index, engine::Ref<engine::Object>> EngineObjectInstances;
  static std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> InterfaceInstances;
};

}  // namespace KelvorCore::Scripts
