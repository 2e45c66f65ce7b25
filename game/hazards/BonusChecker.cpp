/*
 * Exposes a runner reference set by the layout; the accessor gives whatever the reference
 * currently resolves to.
 */
#include "game/hazards/BonusChecker.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(BonusChecker, "BonusChecker", KV_FIELD(player), KV_METHOD(OnBonusStop))

InGame::Player* BonusChecker::Player() const { return player.get(); }

}  // namespace Game::Scripts::InGame::Finish
