#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace KelvorCore::Scripts {

// Type tests of the registry. Derivation is strict: a type does not derive from itself. An
// interface is an abstract class here, so abstract classes count as interfaces.
class TypeExtensions {
 public:
  // Components and other engine-owned objects; engine::Object itself is the root, not one of them.
  template <class T>
  static constexpr bool IsEngineObject() {
    return std::is_base_of_v<engine::Object, T> && !std::is_same_v<std::remove_cv_t<T>, engine::Object>;
  }

  template <class T>
  static constexpr bool IsEngineBehaviour() {
    return std::is_base_of_v<engine::Behaviour, T> &&
           !std::is_same_v<std::remove_cv_t<T>, engine::Behaviour>;
  }

  // Every concrete class or value type except the root engine::Object.
  template <class T>
  static constexpr bool IsPlainObject() {
    return (std::is_class_v<T> || std::is_arithmetic_v<T> || std::is_enum_v<T>) &&
           !std::is_abstract_v<T> && !std::is_same_v<std::remove_cv_t<T>, engine::Object>;
  }

  // A T can be stored in a variable of TType: TType is T, a public base of T or an interface T
  // implements.
  template <class T, class TType>
  static constexpr bool CheckIfImplements() {
    return std::is_convertible_v<T*, TType*>;
  }

  // The readable qualified name, e.g. "KelvorCore::Scripts::Singleton".
  template <class T>
  static std::string FullName() {
    return FullName(typeid(T));
  }
  static std::string FullName(const std::type_info& type);
};

}  // namespace KelvorCore::Scripts
