#pragma once
// The downward look of the dough and cream machines' nozzles, and the data rule they share.
#include "engine/physics/LayerMask.h"

namespace engine {
class JsonValue;
class ReadContext;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame {

class DoughTarget;

struct MachineProbe {
  static constexpr float kRadius = 0.1f;
  static constexpr float kDistance = 10.0f;

  // The dough target a sphere cast straight down from `root` meets first; nullptr for none.
  static DoughTarget* Look(const engine::Transform* root, engine::LayerMask layers);
  // A machine needs at least one probe in rayRootsList.
  static void CheckProbes(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration,
                          const char* what);
};

}  // namespace Game::Scripts::InGame
