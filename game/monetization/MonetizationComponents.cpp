/*
 * Enters seven monetization component types in the given registry, one call per type.
 */
#include "game/monetization/MonetizationComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/monetization/AdTriggerPoint.h"
#include "game/monetization/AdsManager.h"
#include "game/monetization/Banner.h"
#include "game/monetization/ObjectOpenerAdReward.h"
#include "game/monetization/ReviveController.h"
#include "game/monetization/SpinController.h"
#include "game/monetization/TestAdPanel.h"

namespace Game {

void RegisterMonetizationComponents(engine::ComponentRegistry& registry) {
  using namespace GenericSystems::MonetizationSystems;
  // The list is kept by hand: a new component type needs its own line and its header above.
  // AndroidReviewer, which has no KV_COMPONENT_TYPE, is absent.
  registry.Register<AdsManager>();
  registry.Register<Banner>();
  registry.Register<TestAdPanel>();
  registry.Register<AdTriggerPoint>();
  registry.Register<ObjectOpenerAdReward>();
  registry.Register<SpinController>();
  registry.Register<ReviveController>();
}

}  // namespace Game
