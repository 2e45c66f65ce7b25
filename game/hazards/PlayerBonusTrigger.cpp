/*
 * Numbers the rank ladder on waking, marks the saved record on it, and later plays the bonus lift.
 * The lift raises the platform to the rank earned by the score while the shown score counts up
 * from zero, then saves the rank and lets the player's bonus begin. The ranks live in RankHelper,
 * which is shared static state, so the ladder must be built before a rank is looked up.
 */
#include "game/hazards/PlayerBonusTrigger.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"
#include "engine/math/Mathf.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/hazards/IRank.h"
#include "game/hazards/RankFormat.h"
#include "game/hazards/RankHelper.h"
#include "game/hazards/RankRoot.h"
#include "game/runner/Player.h"
#include "game/runner/SaturatingInt.h"
#include "game/services/CameraManager.h"

namespace Game::Scripts::InGame::Finish {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(PlayerBonusTrigger, "PlayerBonusTrigger", KV_FIELD(rankOffset), KV_FIELD(moneyRoot), KV_FIELD(maxScore),
             KV_FIELD(timerCurve), KV_FIELD(speed), KV_FIELD(rankList), KV_FIELD(defaultRankTextValue),
             KV_FIELD(rankTextOffsetValue))

void PlayerBonusTrigger::CheckData(const engine::JsonValue& fields, engine::ReadContext& context,
                                   bool declaration) {
  const engine::JsonValue* root = fields.Find("moneyRoot");
  if (root == nullptr && declaration) {
    context.Error("a bonus trigger needs its money platform (moneyRoot)");
  } else if (root != nullptr && root->isNull()) {
    engine::ReadContext::Scope scope(context, "moneyRoot");
    context.Error("a bonus trigger needs its money platform (moneyRoot)");
  }
  // Unlike moneyRoot, a value of the wrong kind or an empty array is refused here as well as a
  // null.
  const engine::JsonValue* ranks = fields.Find("rankList");
  if (ranks == nullptr && declaration) {
    context.Error("a bonus trigger needs a rank ladder (rankList)");
  } else if (ranks != nullptr && (!ranks->isArray() || ranks->size() == 0)) {
    engine::ReadContext::Scope scope(context, "rankList");
    context.Error("a bonus trigger needs a rank ladder (rankList): the list is empty");
  }
}

// The order matters: BuildLadder clears and renumbers the ranks that MarkHighScore then searches.
void PlayerBonusTrigger::Awake() {
  BuildLadder();
  MarkHighScore();
}

void PlayerBonusTrigger::BuildLadder() {
  // Ranks held from an earlier ladder would otherwise mix with this one.
  RankHelper::ClearRanks();
  RankHelper::OffsetValue = rankTextOffsetValue;
  float number = defaultRankTextValue;
  for (const engine::Ref<RankRoot>& ref : rankList) {
    // Each group returns the number the next one starts from, so the list order sets the
    // numbering; an empty reference passes the number on unchanged.
    if (RankRoot* group = ref.get()) number = group->SetPreRankNumbers(number, rankTextOffsetValue);
  }
}

void PlayerBonusTrigger::MarkHighScore() {
  Managers::GameManager* game = Singleton::Get<Managers::GameManager>();
  if (game == nullptr) {
    // A level shown on its own (the viewer) has no game around it and no record to mark.
    if (Singleton::Get<Managers::LevelManager>() != nullptr) {
      engine::Log::Error("The Game Manager could not be found! From Player Bonus Trigger Awake", this);
    }
    return;
  }
  _gameManager = game;
  const int32_t highScore = game->GetActiveSaveData().highScore;
  // Zero or less means there is no record to mark.
  if (highScore <= 0) return;
  if (IRank* rank = RankHelper::GetRank(static_cast<float>(highScore))) rank->SetHighScore();
}

// The player is prepared at once, but the lift waits a second and then reads the score.
void PlayerBonusTrigger::TriggerBonus(InGame::Player& player) {
  _player = player;
  player.PrepareBonus();
  StartCoroutine(BonusRoutine());
}

engine::Routine PlayerBonusTrigger::BonusRoutine() {
  _running = true;
  co_await engine::WaitSeconds(1.0f);
  InGame::Player* player = _player.get();
  engine::Transform* root = moneyRoot.get();
  if (player == nullptr || root == nullptr) {
    _running = false;
    co_return;
  }
  const float startValue = 0.0f;
  const float startY = root->localPosition().y;
  // Kept aside because the loop overwrites the player's score with the counting values.
  const int32_t target = player->CurrentScoreValue();
  IRank* rank = RankHelper::GetCurrentRank(static_cast<float>(target - kRankScoreOffset));
  // Height and value are copied now, so the raw rank pointer is not used after a wait. With no
  // rank found the platform stays at its height and the rank reached is 0.
  const float targetY = rank == nullptr ? startY : rank->GetPosition().y;
  const float reached = rank == nullptr ? 0.0f : rank->RankValue();
  float timer = 0.0f;
  while (true) {
    // The lift lasts 1 / speed seconds and needs a positive speed: at 0.5 with 0.02 s steps the
    // timer gains 0.01 a step, about 100 steps or 2 s.
    timer += engine::Time::fixedDeltaTime() * speed;
    // Without a curve the progress is linear. The same k drives score and height, so both move in
    // step.
    const float k = timerCurve.length() > 0 ? timerCurve.Evaluate(timer) : timer;
    player = _player.get();
    root = moneyRoot.get();
    if (player == nullptr || root == nullptr) {
      _running = false;
      co_return;
    }
    const float shown = engine::Mathf::Lerp(startValue, static_cast<float>(target), k);
    // Rounds to a whole score; in the default rounding mode halves go to the even side, so 25 at k
    // = 0.5 shows 12.
    player->SetCurrentScoreValue(SaturatingInt::FromDouble(std::nearbyint(static_cast<double>(shown))));
    engine::Vector3 at = root->localPosition();
    at.y = engine::Mathf::Lerp(startY, targetY, k);
    root->SetLocalPosition(at);
    // Tested after the writes, so the last step is applied as well.
    if (timer >= 1.0f) break;
    co_await engine::WaitForFixedUpdate();
  }
  co_await engine::WaitForEndOfFrame();
  _running = false;
  player = _player.get();
  if (player == nullptr) co_return;
  // Restores the exact score, since the curve may not end at 1 and the float interpolation may
  // round a large value.
  player->SetCurrentScoreValue(target);
  engine::Log::Info("PlayerBonusTrigger: score " + std::to_string(target) + " lifted the runner to rank " +
                        FormatRankValue(reached),
                    this);
  SaveProgress(reached);
  player->OnBonusStarted();
  // The main tray crossing the finish line may have started the rush already, before the ladder
  // took the camera; the rush is watched from behind the main tray either way.
  if (auto* cameras = Singleton::Get<KelvorCore::Scripts::CameraManager>()) {
    cameras->ChangeCameraState(KelvorCore::Scripts::CameraStateHelper::Finish);
  }
}

void PlayerBonusTrigger::SaveProgress(float reachedRank) {
  Managers::GameManager* game = _gameManager.get();
  // Awake may have found no manager, so the singleton is asked again.
  if (game == nullptr) game = Singleton::Get<Managers::GameManager>();
  if (game == nullptr) {
    engine::Log::Error("The save file could not be found! From Set High Score", this);
    return;
  }
  // The record keeps whole numbers: a rank reached is stored when it beats the best one.
  auto& record = game->GetActiveSaveData();
  // A rank of 7.8 is stored as 7: it beats a record of 6 but not one of 7.
  const int32_t best = SaturatingInt::FromDouble(std::floor(static_cast<double>(reachedRank)));
  if (best > record.highScore) record.highScore = best;
  // The save is written even when the record stands.
  game->SaveActiveSaveData();
}

}  // namespace Game::Scripts::InGame::Finish
