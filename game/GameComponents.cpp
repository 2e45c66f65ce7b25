/*
 * Passes one registry through each subsystem's own registration function in turn, so every type
 * lands in the same place and nothing is created or kept here. A new subsystem joins by adding its
 * include and its call.
 */
#include "game/GameComponents.h"

#include "game/ai/AiComponents.h"
#include "game/ai/QueueComponents.h"
#include "game/coins/CoinComponents.h"
#include "game/frame/FrameComponents.h"
#include "game/hazards/HazardComponents.h"
#include "game/input/InputComponents.h"
#include "game/monetization/MonetizationComponents.h"
#include "game/modules/ModuleComponents.h"
#include "game/popups/PopupComponents.h"
#include "game/reporting/ReportingComponents.h"
#include "game/runner/RunnerComponents.h"
#include "game/services/CameraComponents.h"
#include "game/services/ServicesComponents.h"
#include "game/upgrades/UpgradeComponents.h"
#include "game/zones/ZoneComponents.h"

namespace Game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterFrameComponents(registry);
  RegisterInputComponents(registry);
  RegisterServicesComponents(registry);
  RegisterReportingComponents(registry);
  RegisterUpgradeComponents(registry);
  RegisterCoinComponents(registry);
  // The queue components also sit under game/ai but have a registration function of their own,
  // called further down, so this call does not stand in for that one.
  RegisterAiComponents(registry);
  RegisterCameraComponents(registry);
  RegisterMonetizationComponents(registry);
  RegisterRunnerComponents(registry);
  RegisterHazardComponents(registry);
  RegisterModuleComponents(registry);
  RegisterZoneComponents(registry);
  RegisterQueueComponents(registry);
  RegisterPopupComponents(registry);
}

}  // namespace Game
