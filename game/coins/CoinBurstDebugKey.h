#pragma once
// A debug aid: the C key bursts coins from a world point to the money counter through the scene's
// coin spawner, as a beaten wall would.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "engine/input/Key.h"

namespace KelvorCore::GenericSystems {

class CoinBurstDebugKey : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CoinBurstDebugKey);

  static constexpr engine::Key kKey = engine::Key::C;
  // Where the coins spring from; this object when empty.
  engine::Ref<engine::Transform> burstPoint;
  int32_t coinCount = 12;
  int32_t valuePerCoin = 5;

 protected:
  void Update() override;
};

}  // namespace KelvorCore::GenericSystems
