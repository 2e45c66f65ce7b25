#pragma once
// A block of a rank group: numbered, lit with a cash sound when the bonus collider passes it,
// and the holder of the high-score badge when its value is the saved best.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "game/hazards/IRank.h"

namespace engine {
class Animator;
namespace render {
class Renderer;
class TextLabel;
}  // namespace render
}  // namespace engine

namespace KelvorCore::Scripts {
class AudioManager;
}
namespace Game::Scripts::Managers {
class GameManager;
}
namespace Game::Scripts::InGame {
class Player;
}

namespace Game::Scripts::InGame::Finish {

class HighScore;

class PreRankBase : public engine::Behaviour, public IRank {
 public:
  KV_COMPONENT_TYPE(PreRankBase);

  // Designer values.
  engine::Ref<engine::render::Renderer> meshRenderer;
  engine::Ref<engine::Animator> animator;  // the lighting; disabled until the block is passed
  engine::Ref<engine::render::TextLabel> rankNumber;
  engine::PrefabRef<HighScore> highScoreBlueprint;
  // Our materials are colours on the renderer: a block holding the badge takes this base colour.
  engine::Color highScoreMaterial = engine::Color::white();

  float RankValue() const override { return _rankValue; }
  void SetHighScore() override;
  engine::Vector3 GetPosition() const override;
  engine::Transform& GetTransform() override;
  engine::Behaviour& AsBehaviour() override { return *this; }

  void SetRank(float targetRank);
  void PlayRank();
  void StopRank();
  void SetMaterial(const engine::render::Material& material);
  HighScore* HighScoreInstance() const;
  // The runner that passed the block; it reacts once.
  InGame::Player* PassedBy() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Ref<HighScore> _highScoreInstance;
  engine::render::Material _defaultMaterial;
  engine::Ref<Managers::GameManager> _gameManager;
  engine::Ref<KelvorCore::Scripts::AudioManager> _audioManager;
  float _rankValue = 0.0f;
  engine::Ref<InGame::Player> _player;
};

}  // namespace Game::Scripts::InGame::Finish
