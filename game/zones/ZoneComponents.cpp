/*
 * Adds the zone component types to the registry it is given. Each base type is registered ahead of
 * the types derived from it: BaseZone before DefaultZone, ZoneComponentBase before the fillers,
 * ZoneObjectOpener before ZoneObjectOpenerAdReward. Put a new type after its base to keep that
 * order.
 */
#include "game/zones/ZoneComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/zones/DefaultZone.h"
#include "game/zones/MoneyZoneTarget.h"
#include "game/zones/ZoneCameraFocus.h"
#include "game/zones/ZoneImageFiller.h"
#include "game/zones/ZoneMaterialFiller.h"
#include "game/zones/ZoneObjectOpenerAdReward.h"
#include "game/zones/ZoneProgressKeeper.h"

namespace Game {

void RegisterZoneComponents(engine::ComponentRegistry& registry) {
  using namespace KelvorCore::GenericSystems;
  registry.Register<BaseZone>();
  registry.Register<DefaultZone>();
  registry.Register<ZoneComponentBase>();
  registry.Register<ZoneCameraFocus>();
  registry.Register<ZoneImageFiller>();
  registry.Register<ZoneMaterialFiller>();
  registry.Register<ZoneObjectOpener>();
  registry.Register<ZoneObjectOpenerAdReward>();
  registry.Register<MoneyZoneTarget>();
  registry.Register<ZoneProgressKeeper>();
}

}  // namespace Game
