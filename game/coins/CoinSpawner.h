#pragma once
// The coin burst on the UI canvas: coins spring up where money was earned and fly to the money
// counter, each adding its value to the money as it arrives. Sits on a full-screen element of
// the canvas; coins are its children while they fly. Callers reach the scene's spawner through
// Instance.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"
#include "game/coins/CoinSpawnerData.h"

namespace KelvorCore::GenericSystems {

class PoolManager;

class CoinSpawner : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CoinSpawner);

  // The spawner created last; empty once it is destroyed.
  static CoinSpawner* Instance() { return _instance.get(); }

  // The money counter on the canvas; coins fly to it.
  engine::Ref<engine::Transform> coinText;
  engine::AssetRef<CoinSpawnerData> coinSpawnerData;

  // Bursts `coinParticleCount` coins from `worldPos` (projected by the main camera when
  // `useWorldPos`; else, or without a camera, from the canvas centre), worth
  // `overwriteValuePerCoin` each (1 when it is -1). `useRandom` moves the start by a random
  // point of the screen. Logs and bursts nothing without a pool manager.
  void SpawnCoins(engine::Vector3 worldPos, int32_t coinParticleCount, int32_t overwriteValuePerCoin,
                  bool useWorldPos, bool useGravity, bool useRandom);
  // Adds to the money through the score manager (nothing without one).
  void IncreaseScore(int32_t amount);

  // The registry's pool manager; nullptr when absent. Transient.
  static PoolManager* GetPoolManager();
  // The sprite the coins show, from the coin data (empty when the data could not be read).
  const std::string& CoinSprite() const { return _coinSprite; }

 protected:
  void Awake() override;

 private:
  // Where a screen point is among this spawner's children (canvas units from its pivot).
  engine::Vector3 ScreenToLocal(engine::Vector3 screen) const;
  // The money counter's position among this spawner's children.
  engine::Vector3 CounterLocalPosition() const;

  static inline engine::Ref<CoinSpawner> _instance;
  std::string _coinSprite;
  // Every coin's arrival callback, made once: a coin outliving the spawner adds nothing.
  std::function<void(int32_t)> _increaseScore;
};

}  // namespace KelvorCore::GenericSystems
