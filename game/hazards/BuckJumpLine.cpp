/*
 * Registers the jump line with its list of points; _index stays out of the registration.
 */
#include "game/hazards/BuckJumpLine.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(BuckJumpLine, "BuckJumpLine", KV_FIELD(transformList))

}  // namespace Game::Scripts::InGame::Finish
