#pragma once
// The owner classes that state graphs can name, from class name to method table. Filled by
// explicit registration lists at start-up (there is no run-time type discovery); read when a
// class reference is resolved and when a controller wires its states. Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "game/ai/AIMethod.h"

namespace engine {
class Component;
}

namespace KelvorCore::Scripts {

class AIClassInfo {
 public:
  AIClassInfo(std::type_index type, std::string fullName, std::string moduleName, std::vector<AIMethod> methods);

  std::type_index type() const { return _type; }
  // "KelvorCore.Scripts.CameraManager"
  const std::string& fullName() const { return _fullName; }
  // "KelvorCore"
  const std::string& moduleName() const { return _moduleName; }
  // The last segment of the full name: "CameraManager".
  const std::string& name() const { return _name; }
  // How a class reference stores it: full name, a comma and a blank, the module name.
  std::string ReferenceText() const { return _fullName + ", " + _moduleName; }

  // Every method in declaration order. Transient.
  const std::vector<AIMethod>& methods() const { return _methods; }
  // The names of the marked methods, in declaration order.
  std::vector<std::string> MarkedMethodNames() const;

 private:
  std::type_index _type;
  std::string _fullName;
  std::string _moduleName;
  std::string _name;
  std::vector<AIMethod> _methods;
};

template <class T>
class AIClassBuilder {
 public:
  template <class... M>
  void Describe(std::string_view fullName, std::string_view moduleName, M&&... methods) {
    _fullName = std::string(fullName);
    _moduleName = std::string(moduleName);
    (_methods.push_back(std::forward<M>(methods)), ...);
  }

  std::string _fullName;
  std::string _moduleName;
  std::vector<AIMethod> _methods;
};

class AIClassRegistry {
 public:
  AIClassRegistry() = delete;

  // Registers T (once; later calls return the same entry). T declares KV_AI_CLASS_TYPE(T).
  // The entry lives for the process.
  template <class T>
  static const AIClassInfo& Register() {
    if (const AIClassInfo* existing = Find(std::type_index(typeid(T)))) return *existing;
    AIClassBuilder<T> builder;
    T::DescribeAIClass(builder);
    return Add(std::make_unique<AIClassInfo>(std::type_index(typeid(T)), std::move(builder._fullName),
                                             std::move(builder._moduleName), std::move(builder._methods)));
  }

  // By the stored text of a class reference ("Full.Name, Module"); nullptr when unknown.
  static const AIClassInfo* FindByReference(std::string_view text);
  static const AIClassInfo* Find(std::type_index type);
  // The registered class of a live component (its exact class), or nullptr.
  static const AIClassInfo* Of(const engine::Component& component);

 private:
  static const AIClassInfo& Add(std::unique_ptr<AIClassInfo> info);
};

}  // namespace KelvorCore::Scripts
