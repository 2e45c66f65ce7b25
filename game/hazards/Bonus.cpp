/*
 * Reaches the runner's forward mover through the singleton registry and the runner's holder, and
 * stops it there.
 */
#include "game/hazards/Bonus.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/Singleton.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(Bonus, "Bonus", KV_FIELD(moneyTower), KV_FIELD(riseIndex), KV_METHOD(BonusStop), KV_METHOD(BoxRising))

void Bonus::BonusStop() {
  auto* runner = KelvorCore::Scripts::Singleton::Get<InGame::Player>();
  InGame::PlayerHolder* holder = runner == nullptr ? nullptr : runner->PlayerHolder();
  InGame::PlayerForwardMovement* mover = holder == nullptr ? nullptr : holder->ForwardMovement();
  // A missing runner, holder or mover makes the call do nothing.
  if (mover == nullptr) return;
  // The speed is zeroed and forward movement is also disallowed; both are written together, only
  // once the mover is known to exist.
  mover->currentMoveSpeed = 0.0f;
  mover->playerCanMoveForward = false;
}

void Bonus::BoxRising() { StartCoroutine(BoxRisingRoutine()); }

engine::Routine Bonus::BoxRisingRoutine() { co_await engine::NextFrame(); }

}  // namespace Game::Scripts::InGame::Finish
