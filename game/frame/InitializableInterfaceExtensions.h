#pragma once
#include <type_traits>

#include "game/frame/IInitializable.h"

namespace KelvorCore::Scripts {

class InitializableInterfaceExtensions {
 public:
  // Calls Initialize() when the object's dynamic type implements IInitializable. Keeps no memory
  // of earlier calls: a second call initializes again.
  template <class T>
  static void EnsureInitialize(T& instance) {
    // Asked for by an interface it may not share with IInitializable (an event binder), so the
    // test is on the dynamic type; a type without virtuals cannot implement it.
    if constexpr (std::is_polymorphic_v<T>) {
      if (auto* initializable = dynamic_cast<IInitializable*>(&instance)) initializable->Initialize();
    }
  }
};

}  // namespace KelvorCore::Scripts
