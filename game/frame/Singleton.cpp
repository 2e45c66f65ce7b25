/*
 * Defines the registry's shared maps and locks and the parts of removal that need no template.
 * Both removal paths move owned instances into locals under the lock and let them die after it is
 * released.
 */
#include "game/frame/Singleton.h"

namespace KelvorCore::Scripts {

std::recursive_mutex Singleton::SyncLockPureFabric;
std::recursive_mutex Singleton::SyncLockEngineObjects;
std::recursive_mutex Singleton::SyncLockImplementations;
// A shared_ptr<void> keeps the deleter of the class it was made from, so erasing the type still
// runs the right destructor.
std::unordered_map<std::type_index, std::shared_ptr<void>> Singleton::PureFabricInstances;
std::unordered_map<std::type_index, engine::Ref<engine::Object>> Singleton::EngineObjectInstances;
// Entries are stored from a shared_ptr<TInterface>, so they must be cast back to TInterface, not
// to the concrete class.
std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> Singleton::InterfaceInstances;

std::string Singleton::NotSupportedMessage(const std::string& typeName) {
  return typeName + " cannot be created in Singleton module.";
}

void Singleton::RemovePlainObject(std::type_index type) {
  // Declared outside the block so that it outlives the lock guard.
  std::shared_ptr<void> removed;
  {
    std::lock_guard lock(SyncLockPureFabric);
    auto it = PureFabricInstances.find(type);
    if (it == PureFabricInstances.end()) return;
    removed = std::move(it->second);
    PureFabricInstances.erase(it);
  }
  // Destroyed outside the lock: a destructor may itself use the registry.
}

void Singleton::ResetForTests() {
  // Destroyed outside the locks: a destructor may itself use the registry.
  std::unordered_map<std::type_index, std::shared_ptr<void>> plain;
  std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> implementations;
  {
    std::lock_guard lock(SyncLockPureFabric);
    plain.swap(PureFabricInstances);
  }
  {
    std::lock_guard lock(SyncLockEngineObjects);
    // Cleared in place: these are Refs, which don't own the scene objects.
    EngineObjectInstances.clear();
  }
  {
    std::lock_guard lock(SyncLockImplementations);
    implementations.swap(InterfaceInstances);
  }
}

}  // namespace KelvorCore::Scripts
