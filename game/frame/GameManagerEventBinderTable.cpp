/*
 * Offers one object to the listed binders in turn, using the instances that Singleton supplies.
 */
#include "game/frame/GameManagerEventBinderTable.h"

#include "game/frame/Singleton.h"

namespace KelvorCore::Scripts {

void IGameManagerEventBinder::BindAll(engine::Object& state) {
  for (IGameManagerEventBinder* binder : Singleton::GetImplementationsOf<IGameManagerEventBinder>()) {
    binder->Bind(state);
  }
}

}  // namespace KelvorCore::Scripts
