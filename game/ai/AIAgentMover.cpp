/*
 * Puts a navigation agent behind two calls, one that starts movement toward a stored point and one
 * that ends it. Awake looks the agent up once, and both calls depend on that result.
 */
#include "game/ai/AIAgentMover.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {

void AIAgentMover::RegisterType(engine::ComponentType<AIAgentMover>& type) { type.Describe("AIAgentMover"); }

void AIAgentMover::Awake() {
  _agent = GetComponent<engine::nav::NavMeshAgent>();
  _componentEnabled = static_cast<bool>(_agent);
  if (!_componentEnabled) {
    engine::Log::Error("AIAgentMover: the navigation agent component is missing. NEED: NavMeshAgent Component.", this);
  }
}

void AIAgentMover::EnableAgentAndSetDestination() {
  if (!_componentEnabled) {
    engine::Log::Error("Component is not active.", this);
    return;
  }
  // The flag only records that the agent existed at Awake, so the reference is checked again here.
  engine::nav::NavMeshAgent* agent = _agent.get();
  if (agent == nullptr) return;
  if (!agent->enabled()) agent->SetEnabled(true);
  agent->SetIsStopped(false);
  agent->SetDestination(_currentMoveTarget);
}

// A repeated call finds the agent disabled and changes nothing.
void AIAgentMover::StopAndDisableAgent() {
  engine::nav::NavMeshAgent* agent = _agent.get();
  if (!_componentEnabled || agent == nullptr || !agent->enabled()) return;
  agent->SetIsStopped(true);
  agent->SetEnabled(false);
}

}  // namespace KelvorCore::Scripts
