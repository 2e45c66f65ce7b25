#pragma once
// A test aid for AIController: put it with a controller whose graph names its methods; when it
// starts it registers the conditions "RunToWalk", "RunToJump", "JumpToRun" and "WalkToRun", each
// true while its key is pressed this frame, starts the controller and enables it. Its AI methods
// log the action and the object's name.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "game/ai/AIMethod.h"

namespace KelvorCore::Scripts {

class AITest : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(AITest);
  KV_AI_CLASS_TYPE(AITest);

  // Key names as engine::KeyFromName reads them ("W", "Space", ...).
  std::string runToWalkKey = "W";
  std::string runToJumpKey = "Space";
  std::string jumpToRunKey = "J";
  std::string walkToRunKey = "R";

  void Run();
  void Walk();
  void Jump();
  void Idle();

 protected:
  void Start() override;
};

}  // namespace KelvorCore::Scripts
