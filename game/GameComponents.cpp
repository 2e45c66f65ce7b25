#include "game/GameComponents.h"

#include "game/frame/FrameComponents.h"
#include "game/input/InputComponents.h"
#include "game/reporting/ReportingComponents.h"
#include "game/services/ServicesComponents.h"

namespace Game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterFrameComponents(registry);
  RegisterInputComponents(registry);
  RegisterServicesComponents(registry);
  RegisterReportingComponents(registry);
}

}  // namespace Game
