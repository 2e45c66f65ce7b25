#pragma once
// The folding section's machine: scenery between the fold entrance and its exit; the game
// attaches no behaviour of its own to it.
#include "game/runner/MachineBase.h"

namespace Game::Scripts::InGame {

class FoldingMachine final : public MachineBase {
 public:
  KV_COMPONENT_TYPE(FoldingMachine);
};

}  // namespace Game::Scripts::InGame
