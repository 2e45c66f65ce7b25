#pragma once
// Declaring a component type that data can create (light: include it from component headers).
//
// In the class, public:
//   KV_COMPONENT_TYPE(Spinner);
// In the class's .cpp (include engine/data/ComponentRegistry.h), its name, designer fields and
// callable methods:
//   KV_COMPONENT(Spinner, "Spinner",
//                KV_BASE(SpinnerBase),   // inherits the base's fields and methods; first
//                KV_FIELD(speed),
//                KV_FIELD_AS("initalStack", initalStack_),
//                KV_PROPERTY(size, size, SetSize),   // through a getter and a setter
//                KV_METHOD(Spin))
// Defaults are the members' initializers: a component made from data starts default-constructed
// and gets only the fields the data gives.
//
// Registration is explicit: each layer's list (RegisterEngineComponents(), and the game's own)
// calls registry.Register<T>() for every type. Self-registering static objects would vanish
// from the executables, which link the layers as static libraries and drop object files that
// nothing references; a forgotten list entry instead shows as "unknown component type" the
// first time data names it.
namespace engine {
template <class T>
class ComponentType;
}  // namespace engine

#define KV_COMPONENT_TYPE(Class) static void RegisterType(::engine::ComponentType<Class>& type)

#define KV_COMPONENT(Class, Name, ...)                                        \
  void Class::RegisterType(::engine::ComponentType<Class>& type) {            \
    using KvSelf [[maybe_unused]] = Class;                                    \
    type.Describe(Name __VA_OPT__(, ) __VA_ARGS__);                           \
  }

#define KV_FIELD(member) ::engine::detail::MakeFieldDecl(#member, &KvSelf::member)
#define KV_FIELD_AS(name, member) ::engine::detail::MakeFieldDecl(name, &KvSelf::member)
#define KV_PROPERTY(name, getter, setter) \
  ::engine::detail::MakePropertyDecl(#name, &KvSelf::getter, &KvSelf::setter)
#define KV_METHOD(method) ::engine::detail::MakeMethodDecl(#method, &KvSelf::method)
#define KV_BASE(Base) ::engine::detail::BaseDecl<Base>()
