#pragma once
// The AI-method marking: an owner component lists the methods that its state graph may name
// (on enter, on exit, every tick). A state naming any other method is refused when a controller
// wires it. Owners declare the list once, next to their class:
//
//   class Walker : public engine::Behaviour {
//    public:
//     KV_AI_CLASS_TYPE(Walker);
//     void Run();
//   };
//   // Walker.cpp
//   KV_AI_CLASS(Walker, "Game.Walker", "Game", KV_AI_METHOD(Run))
//
// and the subsystem's registration list calls AIClassRegistry::Register<Walker>().
#include <functional>
#include <string>
#include <string_view>

namespace engine {
class Component;
}

namespace KelvorCore::Scripts {

// One callable method of an owner class, taking no arguments. `invoke` is given the owner
// component (of the registered class) it is called on.
struct AIMethod {
  std::string name;
  bool marked = true;  // an AI method; unmarked ones are callable but no state may name them
  std::function<void(engine::Component&)> invoke;
};

template <class T>
AIMethod MakeAIMethod(std::string_view name, void (T::*method)(), bool marked = true) {
  return AIMethod{std::string(name), marked,
                  [method](engine::Component& owner) { (static_cast<T&>(owner).*method)(); }};
}

template <class T>
class AIClassBuilder;

}  // namespace KelvorCore::Scripts

#define KV_AI_CLASS_TYPE(Class) static void DescribeAIClass(::KelvorCore::Scripts::AIClassBuilder<Class>& aiClass)

#define KV_AI_CLASS(Class, FullName, ModuleName, ...)                                    \
  void Class::DescribeAIClass(::KelvorCore::Scripts::AIClassBuilder<Class>& aiClass) {   \
    using KvAiSelf = Class;                                                              \
    aiClass.Describe(FullName, ModuleName __VA_OPT__(, ) __VA_ARGS__);                   \
  }

// A marked AI method.
#define KV_AI_METHOD(method) ::KelvorCore::Scripts::MakeAIMethod<KvAiSelf>(#method, &KvAiSelf::method)
// A method in the class's table that states may not name.
#define KV_AI_PLAIN_METHOD(method) ::KelvorCore::Scripts::MakeAIMethod<KvAiSelf>(#method, &KvAiSelf::method, false)
