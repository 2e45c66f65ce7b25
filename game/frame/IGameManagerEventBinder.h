#pragma once
#include "engine/core/Object.h"

namespace KelvorCore::Scripts {

// Connects one manager's notifications to the others. The game manager creates one of each
// (through Singleton::GetImplementationsOf) and calls Bind once, passing itself; a binder given
// anything but the game manager does nothing.
class IGameManagerEventBinder {
 public:
  virtual ~IGameManagerEventBinder() = default;
  virtual void Bind(engine::Object& state) = 0;

  // Calls Bind(state) on every binder of the game's implementation table, in table order (the
  // binders are created by the registry at the first call and kept; see
  // GameManagerEventBinderTable.h).
  static void BindAll(engine::Object& state);
};

}  // namespace KelvorCore::Scripts
