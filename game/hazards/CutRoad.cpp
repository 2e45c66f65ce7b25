/*
 * Registers the marker without fields, since its presence alone carries the meaning.
 */
#include "game/hazards/CutRoad.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(CutRoad, "CutRoad")

}  // namespace Game::Scripts::InGame
