/*
 * Subscribes one handler to both score events; it rewrites the label from the current total, so it
 * needs no amount from the event. Bind itself leaves the label untouched until the first change.
 */
#include "game/frame/ScoreManagerEventBinding.h"

#include <string>

#include "game/frame/GameManager.h"

namespace Game::Scripts::Managers {

void ScoreManagerEventBinding::Bind(engine::Object& state) {
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  if (gameManager == nullptr) return;
  KelvorCore::Scripts::ScoreManager* score = gameManager->GetScoreManager();
  if (score == nullptr) return;
  engine::Ref<GameManager> owner(gameManager);
  auto showMoney = [owner](engine::Object&, const KelvorCore::Scripts::EventArgs&) {
    GameManager* gm = owner.get();
    // Managers are looked up again on each event, since any of them may be gone by then.
    if (gm == nullptr || gm->GetUIManager() == nullptr || gm->GetScoreManager() == nullptr) return;
    gm->GetUIManager()->SetGameScoreText(std::to_string(gm->GetScoreManager()->GameScore()));
  };
  score->OnScoreIncreased.Subscribe(showMoney);
  score->OnScoreDecreased.Subscribe(showMoney);
}

}  // namespace Game::Scripts::Managers
