/*
 * Keeps the described classes in one process-wide set of tables and finds them by C++ type or by
 * reference text. Register in the header asks Find first and reaches Add only for a type that is
 * not there yet.
 */
#include "game/ai/AIClassRegistry.h"

#include <unordered_map>

#include "engine/core/Component.h"

namespace KelvorCore::Scripts {
namespace {

// The vector owns heap-allocated entries, so the raw pointers in both maps stay valid when it
// grows.
struct Tables {
  std::vector<std::unique_ptr<AIClassInfo>> classes;
  std::unordered_map<std::type_index, const AIClassInfo*> byType;
  std::unordered_map<std::string, const AIClassInfo*> byReference;
};

// Built on the first call, so no registration can run before the tables exist.
Tables& Registry() {
  static Tables tables;
  return tables;
}

std::string LastSegment(const std::string& fullName) {
  const size_t dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

}  // namespace

// _name must read the member, since the parameter has already been moved from; this works because
// _fullName is declared before _name.
AIClassInfo::AIClassInfo(std::type_index type, std::string fullName, std::string moduleName,
                         std::vector<AIMethod> methods)
    : _type(type),
      _fullName(std::move(fullName)),
      _moduleName(std::move(moduleName)),
      _name(LastSegment(_fullName)),
      _methods(std::move(methods)) {}

std::vector<std::string> AIClassInfo::MarkedMethodNames() const {
  std::vector<std::string> names;
  for (const AIMethod& method : _methods) {
    if (method.marked) names.push_back(method.name);
  }
  return names;
}

// emplace keeps an existing key, so the first class with a given reference text keeps that lookup.
const AIClassInfo& AIClassRegistry::Add(std::unique_ptr<AIClassInfo> info) {
  Tables& tables = Registry();
  const AIClassInfo* entry = info.get();
  tables.byType.emplace(entry->type(), entry);
  tables.byReference.emplace(entry->ReferenceText(), entry);
  tables.classes.push_back(std::move(info));
  return *entry;
}

const AIClassInfo* AIClassRegistry::FindByReference(std::string_view text) {
  const Tables& tables = Registry();
  auto it = tables.byReference.find(std::string(text));
  return it == tables.byReference.end() ? nullptr : it->second;
}

const AIClassInfo* AIClassRegistry::Find(std::type_index type) {
  const Tables& tables = Registry();
  auto it = tables.byType.find(type);
  return it == tables.byType.end() ? nullptr : it->second;
}

const AIClassInfo* AIClassRegistry::Of(const engine::Component& component) {
  return Find(std::type_index(typeid(component)));
}

}  // namespace KelvorCore::Scripts
