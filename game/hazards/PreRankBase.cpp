/*
 * Numbers a ladder block, registers it with RankHelper and reacts when a runner's bonus collider
 * enters its trigger. SetRank fills the value and label, and SetHighScore may turn the block into
 * the badge holder. On contact the block makes itself the runner's current rank, takes its
 * high-score look back if the score belongs to another rank, and then plays. The managers are
 * fetched in Start, and the contact code copes with either being absent.
 */
#include "game/hazards/PreRankBase.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/hazards/HazardContact.h"
#include "game/hazards/HighScore.h"
#include "game/hazards/PlayerBonusCollider.h"
#include "game/hazards/RankFormat.h"
#include "game/hazards/RankHelper.h"
#include "game/hazards/detail/HighScoreMark.h"
#include "game/runner/Player.h"
#include "game/services/AudioManager.h"

namespace Game::Scripts::InGame::Finish {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(PreRankBase, "PreRankBase", KV_FIELD(meshRenderer), KV_FIELD(animator), KV_FIELD(rankNumber),
             KV_FIELD(highScoreBlueprint), KV_FIELD(highScoreMaterial), KV_METHOD(PlayRank), KV_METHOD(StopRank),
             KV_METHOD(SetHighScore))

void PreRankBase::Awake() {
  if (engine::Animator* anim = animator.get()) anim->SetEnabled(false);
  // Kept so that OnTriggerEnter can undo the high-score colour later.
  if (engine::render::Renderer* mesh = meshRenderer.get()) _defaultMaterial = mesh->material();
}

void PreRankBase::Start() {
  _gameManager = Singleton::Get<Managers::GameManager>();
  _audioManager = Singleton::Get<KelvorCore::Scripts::AudioManager>();
}

engine::Vector3 PreRankBase::GetPosition() const { return transform().position(); }
engine::Transform& PreRankBase::GetTransform() { return transform(); }
HighScore* PreRankBase::HighScoreInstance() const { return _highScoreInstance.get(); }
InGame::Player* PreRankBase::PassedBy() const { return _player.get(); }

// The value must be stored before AddRanker, which reads it through RankValue(). If the value is
// already taken, the block still shows its number but is not registered.
void PreRankBase::SetRank(float targetRank) {
  _rankValue = targetRank;
  RankHelper::AddRanker(*this);
  if (engine::render::TextLabel* text = rankNumber.get()) {
    text->text = targetRank == 0.0f ? std::string("NOT MUCH") : FormatRankValue(targetRank);
  }
}

void PreRankBase::OnTriggerEnter(engine::Collider& other) {
  // The first runner is remembered, so later contacts are ignored.
  if (_player.get() != nullptr) return;
  PlayerBonusCollider* sensor = FindOnContact<PlayerBonusCollider>(other);
  if (sensor == nullptr || sensor->TargetPlayer() == nullptr) return;
  InGame::Player& runner = *sensor->TargetPlayer();
  _player = runner;
  // Set ahead of the manager checks, so the runner's rank advances even when one of them returns
  // early and leaves the block unlit.
  runner.SetCurrentRank(this);
  if (HighScore* badge = _highScoreInstance.get()) {
    Managers::GameManager* game = _gameManager.get();
    if (game == nullptr) {
      engine::Log::Error("The GameManager could not be found! From OnTriggerEnter in PreRankBase Script", this);
      return;
    }
    if (game->GetScoreManager() == nullptr) {
      engine::Log::Error("The Score Manager could not be found! From OnTriggerEnter in PreRankBase Script", this);
      return;
    }
    // The rank is looked up from the score, not from the block just touched, so the badge keeps
    // its look only on the block whose value the score resolves to. Values are compared rather
    // than pointers, so a block left out of the registry as a duplicate still matches.
    IRank* reached = RankHelper::GetCurrentRank(static_cast<float>(runner.CurrentScoreValue()));
    if (reached == nullptr || reached->RankValue() != _rankValue) {
      SetMaterial(_defaultMaterial);
      badge->SetAnimatorStatus(false);
      badge->ChangeTextColor(engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
  }
  PlayRank();
}

void PreRankBase::PlayRank() {
  if (auto* audio = _audioManager.get()) audio->PlayBonusCashStackSound();
  if (engine::Animator* anim = animator.get()) anim->SetEnabled(true);
}

void PreRankBase::StopRank() {
  if (engine::Animator* anim = animator.get()) anim->SetEnabled(false);
}

void PreRankBase::SetMaterial(const engine::render::Material& material) {
  if (engine::render::Renderer* mesh = meshRenderer.get()) mesh->SetMaterial(material);
}

void PreRankBase::SetHighScore() {
  // A second call leaves the existing badge and the animator as they are.
  if (_highScoreInstance.get() != nullptr) return;
  StopRank();
  detail::MarkHighScore(*this, meshRenderer.get(), 1.0f, highScoreBlueprint, _highScoreInstance, highScoreMaterial,
                        "PreRankBase");
}

}  // namespace Game::Scripts::InGame::Finish
