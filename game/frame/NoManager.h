#pragma once
#include "engine/core/Behaviour.h"

namespace KelvorCore::Scripts {

// Fills a manager slot of BaseGameManager that a game has no manager for. Nothing can create
// one, so the registry never finds one in a scene and the slot reads as nullptr: every step that
// needs that manager is skipped, as for a manager missing from the scene.
class NoManager final : public engine::Behaviour {
 public:
  NoManager() = delete;
};

}  // namespace KelvorCore::Scripts
