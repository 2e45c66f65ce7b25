#pragma once
// The process-wide table of component types that data can name: for each its name, a factory,
// its designer fields and the methods data may call by name. Filled at start-up by explicit
// registration lists (see Registration.h); read by the loader, the writer and live clones.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/MethodInfo.h"
#include "engine/data/Registration.h"

namespace engine {

class ComponentRegistry;

class FieldInfo {
 public:
  FieldInfo(std::string name, std::unique_ptr<const detail::FieldCodec> codec)
      : _name(std::move(name)), _codec(std::move(codec)) {}
  const std::string& name() const { return _name; }
  const detail::FieldCodec& codec() const { return *_codec; }

 private:
  std::string _name;
  std::unique_ptr<const detail::FieldCodec> _codec;
};

class ComponentTypeInfo {
 public:
  explicit ComponentTypeInfo(std::type_index type) : _type(type) {}

  const std::string& name() const { return _name; }
  std::type_index type() const { return _type; }
  // The registered base type (KV_BASE), or nullptr.
  const ComponentTypeInfo* base() const { return _base; }
  // This type or one of its registered bases is `other`.
  bool IsA(const ComponentTypeInfo& other) const;
  bool isBehaviour() const { return _isBehaviour; }
  // False for abstract types and types without a public default constructor.
  bool canCreate() const { return _create != nullptr; }

  // Designer fields and methods, inherited ones first. Transient references.
  const std::vector<std::shared_ptr<const FieldInfo>>& fields() const { return _fields; }
  const std::vector<std::shared_ptr<const MethodInfo>>& methods() const { return _methods; }
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;

  // Adds a component of this type, fields at their defaults. Needs canCreate(). Transient.
  Component& Create(GameObject& object) const { return _create(object); }

  // The type's own rules for its data beyond the form of each field (a list too short to work
  // with, a reference the component cannot do without), as a static
  //   void CheckData(const JsonValue& fields, ReadContext& context, bool declaration)
  // of the class (inherited by derived classes). The loader runs it on the fields of every
  // declaration of the component (`declaration` true: absent fields keep their defaults) and of
  // every override of it, with the context at that object; problems go to the context.
  void CheckData(const JsonValue& fields, ReadContext& context, bool declaration) const {
    if (_checkData != nullptr) _checkData(fields, context, declaration);
  }

 private:
  friend class ComponentRegistry;
  template <class T>
  friend class ComponentType;
  friend void detail::ThrowNullPointerOf(const ComponentTypeInfo&);

  std::string _name;
  std::type_index _type;
  const ComponentTypeInfo* _base = nullptr;
  bool _isBehaviour = false;
  Component& (*_create)(GameObject&) = nullptr;
  void (*_throwNull)() = nullptr;
  void (*_checkData)(const JsonValue&, ReadContext&, bool) = nullptr;
  std::vector<std::shared_ptr<const FieldInfo>> _fields;
  std::vector<std::shared_ptr<const MethodInfo>> _methods;
};

namespace detail {
template <class Owner, class V>
struct FieldDecl {
  std::string_view name;
  V Owner::*member;
};
template <class Owner, class V>
FieldDecl<Owner, V> MakeFieldDecl(std::string_view name, V Owner::*member) {
  return {name, member};
}
template <class Getter, class Setter>
struct PropertyDecl {
  std::string_view name;
  Getter getter;
  Setter setter;
};
template <class Getter, class Setter>
PropertyDecl<Getter, Setter> MakePropertyDecl(std::string_view name, Getter getter, Setter setter) {
  return {name, getter, setter};
}
template <class M>
struct MethodDecl {
  std::string_view name;
  M method;
};
template <class M>
MethodDecl<M> MakeMethodDecl(std::string_view name, M method) {
  return {name, method};
}
template <class B>
struct BaseDecl {};
}  // namespace detail

// Handed to T::RegisterType to describe T.
template <class T>
class ComponentType {
 public:
  ComponentType(ComponentRegistry& registry, ComponentTypeInfo& info) : _registry(registry), _info(info) {}

  template <class... Decls>
  void Describe(std::string_view name, const Decls&... decls) {
    _info._name = std::string(name);
    (Add(decls), ...);
  }

  template <class Owner, class V>
  ComponentType& Field(std::string_view name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "the field belongs to another class");
    AddField(name, std::make_unique<detail::MemberCodec<T, Owner, V>>(member));
    return *this;
  }

  // A field behind a getter (`V (C::*)() const`) and a setter (`void (C::*)(V)`), for types
  // whose setters must run.
  template <class Getter, class Setter>
  ComponentType& Property(std::string_view name, Getter getter, Setter setter) {
    using V = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
    static_assert(std::is_invocable_v<Setter, T&, V>, "the setter takes the getter's type");
    AddField(name, std::make_unique<detail::PropertyCodec<T, V, Getter, Setter>>(getter, setter));
    return *this;
  }

  template <class M>
  ComponentType& Method(std::string_view name, M method) {
    KV_ASSERT(_info.FindMethod(name) == nullptr, "a method of this name is already registered");
    _info._methods.push_back(std::make_shared<MethodInfo>(detail::MakeMethodInfo<T>(std::string(name), method)));
    return *this;
  }

  // Inherits the fields and methods of the registered base B (registering B first if needed).
  template <class B>
  ComponentType& Base();

 private:
  template <class Owner, class V>
  void Add(const detail::FieldDecl<Owner, V>& d) {
    Field(d.name, d.member);
  }
  template <class Getter, class Setter>
  void Add(const detail::PropertyDecl<Getter, Setter>& d) {
    Property(d.name, d.getter, d.setter);
  }
  template <class M>
  void Add(const detail::MethodDecl<M>& d) {
    Method(d.name, d.method);
  }
  template <class B>
  void Add(const detail::BaseDecl<B>&) {
    Base<B>();
  }

  void AddField(std::string_view name, std::unique_ptr<const detail::FieldCodec> codec) {
    KV_ASSERT(name != "type" && name != "enabled", "\"type\" and \"enabled\" are reserved in component data");
    KV_ASSERT(_info.FindField(name) == nullptr, "a field of this name is already registered");
    _info._fields.push_back(std::make_shared<FieldInfo>(std::string(name), std::move(codec)));
  }

  ComponentRegistry& _registry;
  ComponentTypeInfo& _info;
};

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // The registry the game and its tools use.
  static ComponentRegistry& Global();

  // Registers T (once; later calls return the same entry). T declares KV_COMPONENT_TYPE(T).
  template <class T>
  const ComponentTypeInfo& Register() {
    static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
    if (const ComponentTypeInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    ComponentTypeInfo& info = Add(typeid(T));
    info._isBehaviour = std::is_base_of_v<Behaviour, T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info._create = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
    }
    info._throwNull = [] { throw static_cast<T*>(nullptr); };
    if constexpr (requires(const JsonValue& json, ReadContext& context) { T::CheckData(json, context, true); }) {
      info._checkData = &T::CheckData;
    }
    ComponentType<T> builder(*this, info);
    T::RegisterType(builder);
    Index(info);
    return info;
  }

  // nullptr when unknown.
  const ComponentTypeInfo* Find(std::string_view name) const;
  const ComponentTypeInfo* Find(std::type_index type) const;
  template <class T>
  const ComponentTypeInfo* Find() const {
    return Find(std::type_index(typeid(T)));
  }
  // The registered type of a live component (its exact class), or nullptr.
  const ComponentTypeInfo* TypeOf(const Component& component) const;
  // The registered name of a type, else its C++ name ("engine::Behaviour"), for messages.
  std::string DisplayName(std::type_index type) const;
  // Every registered type, in registration order. Transient.
  std::vector<const ComponentTypeInfo*> types() const;

  // Methods every game object offers to bindings ("GameObject.SetActive").
  static const MethodInfo* FindGameObjectMethod(std::string_view name);

 private:
  ComponentTypeInfo& Add(std::type_index type);
  void Index(ComponentTypeInfo& info);

  std::vector<std::unique_ptr<ComponentTypeInfo>> _types;
  std::unordered_map<std::type_index, ComponentTypeInfo*> _byType;
  std::unordered_map<std::string, ComponentTypeInfo*> _byName;
};

template <class T>
template <class B>
ComponentType<T>& ComponentType<T>::Base() {
  static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "KV_BASE names a base class");
  const ComponentTypeInfo& base = _registry.Register<B>();
  KV_ASSERT(_info._base == nullptr, "one registered base per type");
  _info._base = &base;
  for (const auto& f : base._fields) {
    KV_ASSERT(_info.FindField(f->name()) == nullptr, "a base field is registered twice");
    _info._fields.push_back(f);
  }
  for (const auto& m : base._methods) _info._methods.push_back(m);
  return *this;
}

}  // namespace engine
