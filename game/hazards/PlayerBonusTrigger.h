#pragma once
// The bonus routine of the finish area. At creation it numbers the rank ladder and marks the
// saved high score; once the runner has landed on the money platform (TriggerBonus) it waits a
// second, then lifts the platform to the rank matching the runner's score while the score label
// counts up, saves the progress (with a better high score) and starts the bonus rush.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class JsonValue;
class ReadContext;
class Transform;
}
namespace Game::Scripts::Managers {
class GameManager;
}
namespace Game::Scripts::InGame {
class Player;
}

namespace Game::Scripts::InGame::Finish {

class RankRoot;

class PlayerBonusTrigger : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PlayerBonusTrigger);
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // The score less this is the rank the platform rises to.
  static constexpr int32_t kRankScoreOffset = 115;

  // Designer values.
  int32_t rankOffset = 4;  // kept for layouts; not read
  engine::Ref<engine::Transform> moneyRoot;
  float maxScore = 0.0f;  // kept for layouts; not read
  engine::AnimationCurve timerCurve;  // timer 0..1 -> progress of the count and of the rise
  float speed = 1.0f;                 // timer units per second
  std::vector<engine::Ref<RankRoot>> rankList;
  float defaultRankTextValue = 0.0f;
  float rankTextOffsetValue = 0.5f;

  void TriggerBonus(InGame::Player& player);
  bool IsRunning() const { return _running; }

 protected:
  void Awake() override;

 private:
  void BuildLadder();
  void MarkHighScore();
  engine::Routine BonusRoutine();
  void SaveProgress(float reachedRank);

  engine::Ref<InGame::Player> _player;
  engine::Ref<Managers::GameManager> _gameManager;
  bool _running = false;
};

}  // namespace Game::Scripts::InGame::Finish
