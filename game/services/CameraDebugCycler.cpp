/*
 * Turns two key presses into camera state changes. Update polls the keys by name, and Cycle takes
 * the manager's current state as a number, steps it and hands it back through ChangeCameraState.
 */
#include "game/services/CameraDebugCycler.h"

#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "game/frame/Singleton.h"
#include "game/services/CameraManager.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(CameraDebugCycler, "CameraDebugCycler", KV_FIELD(nextKey), KV_FIELD(previousKey))

namespace {

// A name that matches no key counts as not pressed.
bool Pressed(const std::string& name) {
  const std::optional<engine::Key> key = engine::KeyFromName(name);
  return key && engine::Input::GetKeyDown(*key);
}

}  // namespace

void CameraDebugCycler::Start() { Singleton::Get<CameraManager>(); }

void CameraDebugCycler::Update() {
  if (Pressed(nextKey)) Cycle(1);
  if (Pressed(previousKey)) Cycle(-1);
}

void CameraDebugCycler::Cycle(int step) {
  CameraManager* manager = Singleton::Get<CameraManager>();
  if (manager == nullptr) {
    engine::Log::Warning("CameraDebugCycler: no camera manager in the scene", this);
    return;
  }
  const int count = static_cast<int>(kCameraStates.size());
  const int current = static_cast<int>(manager->CurrentCameraState());
  // Adding count between the two remainders keeps negative steps in range: from 0 with step -1 and
  // nine states, -1 % 9 is -1, and adding 9 gives 8, the last state.
  const auto next = static_cast<CameraStateHelper>(((current + step) % count + count) % count);
  manager->ChangeCameraState(next);
  engine::Log::Info("Camera state: " + std::string(CameraStateName(next)), this);
}

}  // namespace KelvorCore::Scripts
