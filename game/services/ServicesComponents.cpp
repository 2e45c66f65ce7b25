/*
 * Adds three component types to the caller's registry, so it has to run before data that names one
 * of them is loaded.
 */
#include "game/services/ServicesComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"
#include "game/services/SettingsManager.h"

namespace Game {

void RegisterServicesComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::Scripts::AudioManager>();
  registry.Register<KelvorCore::Scripts::HapticManager>();
  registry.Register<KelvorCore::Scripts::SettingsManager>();
}

}  // namespace Game
