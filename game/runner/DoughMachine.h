#pragma once
// The dough machine: its nozzles look down every 0.05 s for dough targets passing under them,
// pour dough onto each (once: the tray gains doughPoint with a pop-up number) and slow the
// runner by doughFriction percent while any nozzle finds a target. Once the runner has left its
// volume the machine stops looking.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
class JsonValue;
class ReadContext;
class Transform;
}  // namespace engine

namespace Game::Scripts::InGame {

class DoughMachine final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(DoughMachine);
  // Refuses a machine without probes (rayRootsList): it could never find a tray.
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  float doughFriction = 25.0f;  // percent slow-down while a probe finds a target
  int32_t doughPoint = 0;
  std::vector<engine::Ref<engine::Transform>> rayRootsList;
  engine::LayerMask targetLayers;

  void CheckDoughTarget();

 protected:
  void Start() override;
  void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame
