#pragma once
// An agent that keeps coming back to a counter: it joins the line, waits, moves up, is served,
// walks off to its exit point, rests and joins again. It is the owner that drives the queue
// follower on the same object, the way an agent's own code is meant to.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Registration.h"
#include "game/ai/AIQueueFollower.h"

namespace KelvorCore::Scripts {

class AIQueueCustomer : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AIQueueCustomer);

  enum class Phase : uint8_t { Resting, Walking, Waiting, GoingToFront, Served, Leaving };

  // Where it walks after being served.
  engine::Ref<engine::Transform> exitPoint;
  // Seconds before it first joins the line, and between leaving and joining again.
  float startDelay = 0.0f;
  float restDuration = 2.0f;
  // How close to a spot counts as arrived, world units.
  float arriveDistance = 0.15f;

  Phase phase() const { return _phase; }
  // Times it has been served.
  int32_t ServedCount() const { return _servedCount; }

 protected:
  void Start() override;
  void Update() override;

 private:
  bool Arrived(const engine::Vector3& point) const;
  void Join();

  engine::Ref<AIQueueFollower> _follower;
  Phase _phase = Phase::Resting;
  float _restLeft = 0.0f;
  int32_t _servedCount = 0;
};

}  // namespace KelvorCore::Scripts
