/*
 * Holds the lookups and bookkeeping of the component type table. Registering a type first adds an
 * entry keyed by its C++ type, then lets the type fill in its name, fields and methods, and last
 * indexes the entry by that name. Loading code can then find the entry by name or from a live
 * component. Entries are compared by address, so two registries describing the same class do not
 * share identities.
 */
#include "engine/data/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

bool ComponentTypeInfo::IsA(const ComponentTypeInfo& other) const {
  // Walks from this entry up the registered bases, so a C++ base that was not declared with
  // KV_BASE is not seen here.
  for (const ComponentTypeInfo* t = this; t != nullptr; t = t->_base) {
    if (t == &other) return true;
  }
  return false;
}

const FieldInfo* ComponentTypeInfo::FindField(std::string_view name) const {
  for (const auto& f : _fields) {
    if (f->name() == name) return f.get();
  }
  return nullptr;
}

const MethodInfo* ComponentTypeInfo::FindMethod(std::string_view name) const {
  for (const auto& m : _methods) {
    if (m->name() == name) return m.get();
  }
  return nullptr;
}

ComponentRegistry& ComponentRegistry::Global() {
  static ComponentRegistry registry;
  return registry;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) const {
  auto it = _byName.find(std::string(name));
  return it == _byName.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) const {
  auto it = _byType.find(type);
  return it == _byType.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::TypeOf(const Component& component) const {
  return Find(std::type_index(typeid(component)));
}

std::string ComponentRegistry::DisplayName(std::type_index type) const {
  if (const ComponentTypeInfo* info = Find(type)) return info->name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // The demangler's buffer comes from malloc, so the text is copied before the free; on failure
  // the raw type name stands in.
  std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
  std::free(demangled);
  return name;
}

std::vector<const ComponentTypeInfo*> ComponentRegistry::types() const {
  std::vector<const ComponentTypeInfo*> out;
  out.reserve(_types.size());
  for (const auto& t : _types) out.push_back(t.get());
  return out;
}

ComponentTypeInfo& ComponentRegistry::Add(std::type_index type) {
  // Register keeps the returned reference while registering a base may grow this vector; the entry
  // is its own heap object, so it does not move.
  _types.push_back(std::make_unique<ComponentTypeInfo>(type));
  ComponentTypeInfo& info = *_types.back();
  _byType.emplace(type, &info);
  return info;
}

void ComponentRegistry::Index(ComponentTypeInfo& info) {
  // Must run after RegisterType, which sets the name. Emplace keeps the earlier entry when a name
  // is taken.
  KV_ASSERT(!info._name.empty(), "a registered component type needs a name");
  const bool fresh = _byName.emplace(info._name, &info).second;
  KV_ASSERT(fresh, "two component types are registered under one name");
}

const MethodInfo* ComponentRegistry::FindGameObjectMethod(std::string_view name) {
  static const MethodInfo setActive("SetActive", MethodParam::Bool, typeid(void),
                                    [](Object& target, const MethodArgument& a) {
                                      static_cast<GameObject&>(target).SetActive(a.boolValue);
                                    });
  return name == setActive.name() ? &setActive : nullptr;
}

std::string_view DescribeParam(MethodParam param) {
  switch (param) {
    case MethodParam::None: return "no argument";
    case MethodParam::Int: return "an integer";
    case MethodParam::Float: return "a number";
    case MethodParam::Bool: return "true or false";
    case MethodParam::String: return "a string";
    case MethodParam::Object: return "an object";
  }
  return "an argument";
}

namespace detail {
std::type_index TypeOf(const ComponentTypeInfo& type) { return type.type(); }

void ThrowNullPointerOf(const ComponentTypeInfo& type) {
  // Throws a null T*, which a handler for a pointer to a public base of T also catches, registered
  // or not.
  type._throwNull();
  KV_ASSERT(false, "a registered type's thrower returned");
}
}  // namespace detail

}  // namespace engine
