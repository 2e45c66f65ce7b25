/*
 * Runs the main block of a rank group: it registers its value with RankHelper, and on a runner's
 * first contact becomes that runner's current rank and starts its list of animators with a cash
 * sound. A block holding the high-score badge first compares its value with the rank the runner
 * arrived with, and may return to its default material. Awake stops the animators and stores that
 * material, and Start fetches the managers that the contact code uses.
 */
#include "game/hazards/RankBase.h"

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
#include "game/hazards/RankHelper.h"
#include "game/hazards/detail/HighScoreMark.h"
#include "game/runner/Player.h"
#include "game/services/AudioManager.h"

namespace Game::Scripts::InGame::Finish {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(RankBase, "RankBase", KV_FIELD(rankAnimatorList), KV_FIELD(meshRenderer), KV_FIELD(normalText),
             KV_FIELD(isTriggerChest),
             KV_FIELD(highScoreBlueprint), KV_FIELD(highScoreMaterial), KV_METHOD(PlayRank), KV_METHOD(StopRank),
             KV_METHOD(SetHighScore))

void RankBase::Awake() {
  // The animators stay off until PlayRank enables them on contact.
  StopRank();
  if (engine::render::Renderer* mesh = meshRenderer.get()) _defaultMaterial = mesh->material();
}

void RankBase::Start() {
  _gameManager = Singleton::Get<Managers::GameManager>();
  _audioManager = Singleton::Get<KelvorCore::Scripts::AudioManager>();
}

engine::Vector3 RankBase::GetPosition() const { return transform().position(); }
engine::Transform& RankBase::GetTransform() { return transform(); }
HighScore* RankBase::HighScoreInstance() const { return _highScoreInstance.get(); }
InGame::Player* RankBase::PassedBy() const { return _player.get(); }

// Stores the value first because AddRanker reads it back as the key. A value that is already
// registered keeps its earlier block.
void RankBase::SetRank(float targetRank) {
  _rankValue = targetRank;
  RankHelper::AddRanker(*this);
}

void RankBase::OnTriggerEnter(engine::Collider& other) {
  if (_player.get() != nullptr) return;
  PlayerBonusCollider* sensor = FindOnContact<PlayerBonusCollider>(other);
  if (sensor == nullptr || sensor->TargetPlayer() == nullptr) return;
  InGame::Player& runner = *sensor->TargetPlayer();
  // Marked as passed before the manager checks, so a block that returns early with an error does
  // not try again on the next contact.
  _player = runner;
  if (_highScoreInstance.get() != nullptr) {
    Managers::GameManager* game = _gameManager.get();
    if (game == nullptr) {
      engine::Log::Error("The GameManager could not be found!  From OnTriggerEnter in RankBase Script", this);
      return;
    }
    if (game->GetScoreManager() == nullptr) {
      engine::Log::Error("The Score Manager could not be found! From OnTriggerEnter in RankBase Script", this);
      return;
    }
    // Read before SetCurrentRank below replaces it, so this is the rank the runner held on
    // arrival. With no rank, or one of another value, the default material comes back.
    IRank* current = runner.CurrentRank();
    if (current == nullptr || current->RankValue() != _rankValue) SetMaterial(_defaultMaterial);
  }
  // Reached only when the badge checks did not return early; otherwise the runner keeps its former
  // rank and the block stays unlit.
  runner.SetCurrentRank(this);
  PlayRank();
}

void RankBase::PlayRank() {
  if (auto* audio = _audioManager.get()) audio->PlayBonusCashStackSound();
  // Empty entries in the list are skipped, so one unset animator does not hold back the others.
  for (const engine::Ref<engine::Animator>& ref : rankAnimatorList) {
    if (engine::Animator* anim = ref.get()) anim->SetEnabled(true);
  }
}

void RankBase::StopRank() {
  for (const engine::Ref<engine::Animator>& ref : rankAnimatorList) {
    if (engine::Animator* anim = ref.get()) anim->SetEnabled(false);
  }
}

void RankBase::SetMaterial(const engine::render::Material& material) {
  if (engine::render::Renderer* mesh = meshRenderer.get()) mesh->SetMaterial(material);
}

void RankBase::SetHighScore() {
  // A block that already has its badge returns before StopRank, so a repeated call cannot switch
  // off running animators.
  if (_highScoreInstance.get() != nullptr) return;
  StopRank();
  detail::MarkHighScore(*this, meshRenderer.get(), 0.25f, highScoreBlueprint, _highScoreInstance, highScoreMaterial,
                        "RankBase");
}

}  // namespace Game::Scripts::InGame::Finish
