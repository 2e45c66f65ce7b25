/*
 * Registers the elevator trigger with isStop as its one field.
 */
#include "game/hazards/ElevateTrigger.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(ElevateTrigger, "ElevateTrigger", KV_FIELD(isStop))

}  // namespace Game::Scripts::InGame::Finish
