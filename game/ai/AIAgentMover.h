#pragma once
// Drives the object's navigation agent toward one target point at a time. Inert (and says so
// once) when the object has no navigation agent.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"
#include "engine/nav/NavMeshAgent.h"

namespace KelvorCore::Scripts {

class AIAgentMover : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AIAgentMover);

  // The object's navigation agent. Transient.
  engine::nav::NavMeshAgent* Agent() const { return _agent.get(); }
  bool ComponentEnabled() const { return _componentEnabled; }
  engine::Vector3 CurrentMoveTarget() const { return _currentMoveTarget; }

  void SetCurrentMoveTarget(const engine::Vector3& point) { _currentMoveTarget = point; }
  // Enables the agent if needed, lets it move and sends it to CurrentMoveTarget.
  void EnableAgentAndSetDestination();
  // Stops the agent where it is and disables it.
  void StopAndDisableAgent();

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::nav::NavMeshAgent> _agent;
  bool _componentEnabled = false;
  engine::Vector3 _currentMoveTarget;
};

}  // namespace KelvorCore::Scripts
