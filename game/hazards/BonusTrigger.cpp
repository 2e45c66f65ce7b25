/*
 * Registers the money sign so that bonusMoney can be set from a layout.
 */
#include "game/hazards/BonusTrigger.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(BonusTrigger, "BonusTrigger", KV_FIELD(bonusMoney))

}  // namespace Game::Scripts::InGame::Finish
