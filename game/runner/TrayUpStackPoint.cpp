/*
 * Slides the anchor toward the runner's x on each physics step, with the distance capped: at speed
 * 1000 and a 0.02 s step, 20 units at most.
 */
#include "game/runner/TrayUpStackPoint.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/Player.h"
#include "game/runner/RunnerFollow.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(TrayUpStackPoint, "TrayUpStackPoint", KV_FIELD(player), KV_FIELD(followSpeed), KV_FIELD(isFirst))

void TrayUpStackPoint::FixedUpdate() {
  Player* runner = player.get();
  if (runner == nullptr) return;
  RunnerFollow::Step(transform(), runner->transform().position(), 0, followSpeed);
}

}  // namespace Game::Scripts::InGame
