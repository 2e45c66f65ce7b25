/*
 * Folds one frame of the run after another into a 64-bit FNV-1a hash in which the order of the
 * words counts, so adding, dropping or reordering a Mix call changes the value a test expects.
 */
#include "app/runner/RunHash.h"

#include <bit>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerHolder.h"

namespace kelvor::app {

// Takes the low byte first by shifting, so the machine's byte order does not matter.
void RunHash::Mix(uint64_t word) {
  for (int i = 0; i < 8; ++i) {
    _hash ^= (word >> (8 * i)) & 0xff;
    _hash *= 1099511628211ull;  // FNV-1a prime
  }
}

void RunHash::AfterFrame() {
  using KelvorCore::Scripts::Singleton;
  const auto bits = [](float f) { return static_cast<uint64_t>(std::bit_cast<uint32_t>(f)); };
  Mix(static_cast<uint64_t>(engine::Time::frameCount()));
  if (auto* game = Singleton::Get<Game::Scripts::Managers::GameManager>()) {
    Mix(static_cast<uint64_t>(static_cast<uint32_t>(game->GetActiveSaveData().score)));
  }
  auto* player = Singleton::Get<Game::Scripts::InGame::Player>();
  // Before a player exists, a frame adds just its number and, with a GameManager, the score.
  if (player == nullptr) return;
  Mix(bits(player->transform().localPosition().x));
  if (auto* holder = player->PlayerHolder()) Mix(bits(holder->transform().position().z));
  const auto* main = player->MainCollectable.get();
  Mix(main != nullptr ? static_cast<uint64_t>(static_cast<uint32_t>(main->TotalValue)) : 0xffffffffull);
  Mix(player->CollectedCollectableStacksList.size());
  Mix(static_cast<uint64_t>(static_cast<uint32_t>(player->CurrentScoreValue())));
}

}  // namespace kelvor::app
