#include "game/frame/Singleton.h"

namespace KelvorCore::Scripts {

std::recursive_mutex Singleton::SyncLockPureFabric;
std::recursive_mutex Singleton::SyncLockEngineObjects;
std::recursive_mutex Singleton::SyncLockImplementations;
std::unordered_map<std::type_index, std::shared_ptr<void>> Singleton::PureFabricInstances;
std::unordered_map<std::type_index, engine::Ref<engine::Object>> Singleton::EngineObjectInstances;
std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> Singleton::InterfaceInstances;
std::vector<std::shared_ptr<void>> Singleton::_removedPlainInstances;

std::string Singleton::NotSupportedMessage(const std::string& typeName) {
  return typeName + " cannot be created in Singleton module.";
}

void Singleton::RemovePlainObject(std::type_index type) {
  std::lock_guard lock(SyncLockPureFabric);
  auto it = PureFabricInstances.find(type);
  if (it == PureFabricInstances.end()) return;
  _removedPlainInstances.push_back(std::move(it->second));
  PureFabricInstances.erase(it);
}

void Singleton::ResetForTests() {
  // Destroyed outside the locks: a destructor may itself use the registry.
  std::unordered_map<std::type_index, std::shared_ptr<void>> plain;
  std::vector<std::shared_ptr<void>> removed;
  std::unordered_map<std::type_index, std::vector<std::shared_ptr<void>>> implementations;
  {
    std::lock_guard lock(SyncLockPureFabric);
    plain.swap(PureFabricInstances);
    removed.swap(_removedPlainInstances);
  }
  {
    std::lock_guard lock(SyncLockEngineObjects);
    EngineObjectInstances.clear();
  }
  {
    std::lock_guard lock(SyncLockImplementations);
    implementations.swap(InterfaceInstances);
  }
}

}  // namespace KelvorCore::Scripts
