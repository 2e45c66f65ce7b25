#pragma once
// The finish line: carried trays that cross it are cashed in as coins that fly to the money
// counter (about one coin per ten of value); the main tray crossing it starts the bonus rush.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {
class CollectableStack;
class Player;
}  // namespace Game::Scripts::InGame

namespace Game::Scripts::InGame::Finish {

class FinishLine : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(FinishLine);

  // The registry's runner; nullptr when absent. Transient.
  InGame::Player* Player() const;

  void OnTrayCross(InGame::CollectableStack& tray);

  struct CoinSplit {
    int32_t coins = 0;
    int32_t perCoin = 0;
  };
  // ceil(value / 10) coins of round(value / coins) each (halves to even); none for value <= 0.
  static CoinSplit SplitCoins(int32_t value);

 protected:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace Game::Scripts::InGame::Finish
