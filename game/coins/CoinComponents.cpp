/*
 * Hands the coin and pool component types to the registry, one call each; a type added to this
 * group needs its own Register call here besides the KV_COMPONENT line in its source file.
 */
#include "game/coins/CoinComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/coins/Coin.h"
#include "game/coins/CoinBurstDebugKey.h"
#include "game/coins/CoinSpawner.h"
#include "game/coins/MoneyCounterLabel.h"
#include "game/coins/PoolManager.h"

namespace Game {

void RegisterCoinComponents(engine::ComponentRegistry& registry) {
  registry.Register<KelvorCore::GenericSystems::PoolManager>();
  registry.Register<KelvorCore::GenericSystems::Coin>();
  registry.Register<KelvorCore::GenericSystems::CoinSpawner>();
  registry.Register<KelvorCore::GenericSystems::MoneyCounterLabel>();
  registry.Register<KelvorCore::GenericSystems::CoinBurstDebugKey>();
}

}  // namespace Game
