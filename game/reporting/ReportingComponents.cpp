/*
 * Hands the caller's registry the component type that starts the reporters, and keeps no state
 * itself.
 */
#include "game/reporting/ReportingComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/reporting/KelvorPlatformManager.h"

namespace Game {

void RegisterReportingComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::Scripts::KelvorPlatformManager>();
}

}  // namespace Game
