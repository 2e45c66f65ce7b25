#pragma once
// A numbered, coloured brick of the score tower.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/hazards/IBrick.h"

namespace engine::render {
class Renderer;
class TextLabel;
}  // namespace engine::render

namespace Game::Scripts::InGame::Finish {

class ScoreBrick : public engine::Behaviour, public IBrick {
 public:
  KV_COMPONENT_TYPE(ScoreBrick);

  engine::Ref<engine::render::TextLabel> scoreText;
  engine::Ref<engine::render::Renderer> meshRenderer;
  std::string scoreBeforeText;
  std::string scoreAfterText;

  engine::Vector3 DefaultScale;
  engine::Color targetColor;

  float Score() const override { return _score; }
  engine::Transform& GetTransform() override { return transform(); }
  // Lights the brick and pulses it to 1.5 times its size and back over `duration` seconds
  // (physics-step timing); the multiplier is not used.
  void SetScale(float multiplier, float duration) override;
  engine::Behaviour& AsBehaviour() override { return *this; }

  // Registers the brick; in gray mode it stays grey until it pulses.
  void Init(float targetScore, engine::Color target, bool grayMode);
  void SetText(const std::string& text);
  void SetColor(engine::Color color);

 private:
  float _score = 0.0f;
};

}  // namespace Game::Scripts::InGame::Finish
