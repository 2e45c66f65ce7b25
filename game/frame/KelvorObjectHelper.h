#pragma once
// A registry of objects by type key and number. It holds pointers only: a registered object must
// be removed before it is destroyed. Not locked; only subscribing to and unsubscribing from the
// two notifications is safe from other threads.
#include <cstdint>
#include <map>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "game/frame/IKelvorObject.h"

namespace KelvorCore::Scripts {

class KelvorObjectHelper {
 public:
  KelvorObjectHelper() = delete;

  // The key is T, not the object's dynamic type.
  template <class T>
  static void AddObj(T& obj) {
    static_assert(std::is_base_of_v<IKelvorObject, T>);
    const std::type_index key(typeid(T));
    const int32_t id = obj.InstanceID();
    auto& table = ObjTypeIdDict[key];
    if (!table.try_emplace(id, &obj).second) return;
    OnAddObject.Raise(key, id);
  }

  template <class T>
  static void RemoveObj(T& obj) {
    static_assert(std::is_base_of_v<IKelvorObject, T>);
    const std::type_index key(typeid(T));
    auto tableIt = ObjTypeIdDict.find(key);
    if (tableIt == ObjTypeIdDict.end()) return;
    const int32_t id = obj.InstanceID();
    if (tableIt->second.erase(id) == 0) return;
    OnRemoveObject.Raise(key, id);
  }

  // False with target nullptr when T has no table or no object numbered `id`.
  template <class T>
  static bool TryToGetObj(int32_t id, T*& target) {
    target = nullptr;
    const auto* table = Find<T>();
    if (table == nullptr) return false;
    auto it = table->find(id);
    if (it == table->end()) return false;
    target = dynamic_cast<T*>(it->second);
    return true;
  }

  // False with count 0 when T has no table.
  template <class T>
  static bool TryToGetObjCount(int32_t& count) {
    const auto* table = Find<T>();
    count = table == nullptr ? 0 : static_cast<int32_t>(table->size());
    return table != nullptr;
  }

  // False with an empty list when T has no table; else the objects of T in id order.
  template <class T>
  static bool TryToGetObjList(std::vector<T*>& list) {
    list.clear();
    const auto* table = Find<T>();
    if (table == nullptr) return false;
    list.reserve(table->size());
    for (const auto& [id, obj] : *table) list.push_back(dynamic_cast<T*>(obj));
    return true;
  }

  // Forgets every table; raises nothing.
  static void ClearAll();

  // Raised after an object was added / removed, with the type key and the object's number.
  static engine::Event<std::type_index, int32_t> OnAddObject;
  static engine::Event<std::type_index, int32_t> OnRemoveObject;

 private:
  using Table = std::map<int32_t, IKelvorObject*>;

  template <class T>
  static const Table* Find() {
    auto it = ObjTypeIdDict.find(std::type_index(typeid(T)));
    return it == ObjTypeIdDict.end() ? nullptr : &it->second;
  }

  static std::unordered_map<std::type_index, Table> ObjTypeIdDict;
};

}  // namespace KelvorCore::Scripts
