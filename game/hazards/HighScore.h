#pragma once
// The badge that marks the block of the saved high score on the rank ladder.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"

namespace engine {
class Animator;
namespace render {
class TextLabel;
}
}  // namespace engine

namespace Game::Scripts::InGame::Finish {

class HighScore : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(HighScore);

  engine::Ref<engine::render::TextLabel> highScoreText;
  engine::Ref<engine::render::TextLabel> statusText;
  engine::Ref<engine::Animator> animator;  // optional

  void SetAnimatorStatus(bool status);
  void ChangeTextColor(engine::Color color);
};

}  // namespace Game::Scripts::InGame::Finish
