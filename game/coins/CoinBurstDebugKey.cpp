/*
 * Polls one key and, on the frame it goes down, asks the current coin spawner for a burst; without
 * a spawner the press does nothing.
 */
#include "game/coins/CoinBurstDebugKey.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "game/coins/CoinSpawner.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(CoinBurstDebugKey, "CoinBurstDebugKey", KV_FIELD(burstPoint), KV_FIELD(coinCount),
             KV_FIELD(valuePerCoin))

void CoinBurstDebugKey::Update() {
  if (!engine::Input::GetKeyDown(kKey)) return;
  CoinSpawner* spawner = CoinSpawner::Instance();
  if (spawner == nullptr) return;
  engine::Transform* point = burstPoint.get();
  const engine::Vector3 from = point != nullptr ? point->position() : transform().position();
  // With the default fields, 12 coins worth 5 each bring 60 in all.
  spawner->SpawnCoins(from, coinCount, valuePerCoin, true, true, false);
}

}  // namespace KelvorCore::GenericSystems
