/*
 * Resolves the sensor's player reference for callers, who must allow for nullptr when no live
 * runner is set.
 */
#include "game/hazards/PlayerBonusCollider.h"

#include "engine/data/ComponentRegistry.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(PlayerBonusCollider, "PlayerBonusCollider", KV_FIELD(player))

InGame::Player* PlayerBonusCollider::TargetPlayer() const { return player.get(); }

}  // namespace Game::Scripts::InGame::Finish
