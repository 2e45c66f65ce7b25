#pragma once
// A debug key that steps the camera manager through its nine states, so the framings and the
// blends between them can be checked in a sandbox. Finds the manager through the registry.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace KelvorCore::Scripts {

class CameraDebugCycler : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CameraDebugCycler);

  std::string nextKey = "V";      // as engine::KeyFromName reads it
  std::string previousKey = "X";

  // Moves the manager's state `step` places on, wrapping around; logs the new state.
  void Cycle(int step);

 protected:
  // Asks the registry for the manager at once, so its state graph runs from the first frame
  // in scenes without a game manager.
  void Start() override;
  void Update() override;
};

}  // namespace KelvorCore::Scripts
