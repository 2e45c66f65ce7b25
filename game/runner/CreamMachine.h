#pragma once
// The cream machine: its nozzles look down every 0.05 s and pipe cream onto each dough target
// that has dough and no cream yet (the tray gains creamPoint), slowing the runner by
// creamFriction percent for each such find. It stays on after the runner has passed.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "game/runner/MachineBase.h"

namespace engine {
class JsonValue;
class ReadContext;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame {

class CreamMachine final : public MachineBase {
 public:
  KV_COMPONENT_TYPE(CreamMachine);
  // Refuses a machine without probes (rayRootsList).
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  float creamFriction = 25.0f;
  int32_t creamPoint = 0;
  std::vector<engine::Ref<engine::Transform>> rayRootsList;
  engine::LayerMask targetLayers;

  void CheckDoughTarget();

 protected:
  void Start() override;
};

}  // namespace Game::Scripts::InGame
