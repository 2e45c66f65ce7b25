/*
 * Makes the separator available to scene data by name, without fields.
 */
#include "game/runner/SeparatorBase.h"

#include "engine/data/ComponentRegistry.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(SeparatorBase, "SeparatorBase")

}  // namespace Game::Scripts::InGame
