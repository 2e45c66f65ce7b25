/*
 * Sorts the trays that touch the line: the runner's main tray starts the bonus, and any other is
 * turned into coins and killed. Trays arrive through the trigger or by a direct call to
 * OnTrayCross, and SplitCoins sets the payout.
 */
#include "game/hazards/FinishLine.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "game/coins/CoinSpawner.h"
#include "game/frame/Singleton.h"
#include "game/hazards/HazardContact.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame::Finish {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(FinishLine, "FinishLine")

InGame::Player* FinishLine::Player() const { return Singleton::Get<InGame::Player>(); }

// Rounding can shift the total a little: 25 gives 3 coins of 8, paying 24, and 15 gives 2 coins of
// 8, paying 16. The early return also keeps the division away from zero coins.
FinishLine::CoinSplit FinishLine::SplitCoins(int32_t value) {
  if (value <= 0) return {};
  const int32_t coins = static_cast<int32_t>(std::ceil(static_cast<float>(value) / 10.0f));
  const int32_t perCoin = static_cast<int32_t>(std::nearbyint(static_cast<double>(value) / coins));
  return {coins, perCoin};
}

void FinishLine::OnTriggerEnter(engine::Collider& other) {
  if (CollectableStack* tray = FindOnContact<CollectableStack>(other)) OnTrayCross(*tray);
}

void FinishLine::OnTrayCross(CollectableStack& tray) {
  InGame::Player* player = Player();
  if (player != nullptr && player->MainCollectable.get() == &tray) {
    // The line is handed to the player before the bonus starts, so it is already set when
    // OnBonusStarted runs.
    player->FinishLine = this;
    player->OnBonusStarted();
    return;
  }
  const CoinSplit split = SplitCoins(tray.TotalValue);
  if (split.coins > 0) {
    if (auto* spawner = KelvorCore::GenericSystems::CoinSpawner::Instance()) {
      spawner->SpawnCoins(tray.transform().position(), split.coins, split.perCoin, true, true, false);
    }
  }
  tray.Kill();
}

}  // namespace Game::Scripts::InGame::Finish
