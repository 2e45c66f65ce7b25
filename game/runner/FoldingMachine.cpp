/*
 * Registers the component with MachineBase as its base, adding no fields.
 */
#include "game/runner/FoldingMachine.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(FoldingMachine, "FoldingMachine", KV_BASE(MachineBase))

}  // namespace Game::Scripts::InGame
