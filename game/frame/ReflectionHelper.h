#pragma once
// The implementations of an interface, fixed when the game is built: there is no run-time class
// discovery, so each interface that is asked for names its classes in a table,
//
//   template <>
//   struct KelvorCore::Scripts::ImplementationsOf<IGameManagerEventBinder> {
//     using Types = KelvorCore::Scripts::ImplementationList<AudioManagerEventBinding, ...>;
//   };
//
// in declaration order. Put the table where every user of the interface sees it (the interface's
// own header or one included with it): a file that asks without seeing it does not compile.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "game/frame/TypeExtensions.h"

namespace KelvorCore::Scripts {

template <class... Ts>
struct ImplementationList {};

template <class TInterface>
struct ImplementationsOf {
  static_assert(sizeof(TInterface) == 0,
                "no implementation table for this interface: specialize ImplementationsOf");
};

// One class of an implementation table: its identity and its parameterless construction.
template <class TInterface>
struct ImplementationType {
  std::type_index type;
  std::string fullName;
  std::shared_ptr<TInterface> (*create)();
};

class ReflectionHelper {
 public:
  // The table of TInterface, in its order.
  template <class TInterface>
  static std::vector<ImplementationType<TInterface>> GetImplementationTypesOf() {
    return Expand<TInterface>(typename ImplementationsOf<TInterface>::Types{});
  }

 private:
  template <class TInterface, class... Ts>
  static std::vector<ImplementationType<TInterface>> Expand(ImplementationList<Ts...>) {
    static_assert(((TypeExtensions::CheckIfImplements<Ts, TInterface>() && !std::is_abstract_v<Ts> &&
                    std::is_default_constructible_v<Ts>) && ...),
                  "an implementation table lists only concrete, default-constructible classes of "
                  "the interface");
    return {ImplementationType<TInterface>{
        std::type_index(typeid(Ts)), TypeExtensions::FullName<Ts>(),
        []() -> std::shared_ptr<TInterface> { return std::make_shared<Ts>(); }}...};
  }
};

}  // namespace KelvorCore::Scripts
