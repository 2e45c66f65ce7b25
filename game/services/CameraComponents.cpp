/*
 * Both components go into the registry passed in, while the camera manager's AI methods go into a
 * separate class registry reached through a static call.
 */
#include "game/services/CameraComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/ai/AIClassRegistry.h"
#include "game/services/CameraDebugCycler.h"
#include "game/services/CameraManager.h"

namespace Game {

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::Scripts::CameraManager>();
  registry.Register<KelvorCore::Scripts::CameraDebugCycler>();
  KelvorCore::Scripts::AIClassRegistry::Register<KelvorCore::Scripts::CameraManager>();
}

}  // namespace Game
