/*
 * Sets up a brick's score, label and colour, registers it with BrickHelper, and animates its
 * pulse. Init must come before SetScale, because the pulse uses the colour and resting scale
 * stored there.
 */
#include "game/hazards/ScoreBrick.h"

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/hazards/BrickHelper.h"
#include "game/hazards/RankFormat.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(ScoreBrick, "ScoreBrick", KV_FIELD(scoreText), KV_FIELD(meshRenderer), KV_FIELD(scoreBeforeText),
             KV_FIELD(scoreAfterText))

void ScoreBrick::Init(float targetScore, engine::Color target, bool grayMode) {
  targetColor = target;
  // Taken before any pulse, as the size each pulse returns to.
  DefaultScale = transform().localScale();
  _score = targetScore;
  BrickHelper::AddBrick(*this);
  SetText(scoreBeforeText + FormatRankValue(targetScore) + scoreAfterText);
  SetColor(grayMode ? engine::Color{0.5f, 0.5f, 0.5f, 1.0f} : target);
}

void ScoreBrick::SetText(const std::string& text) {
  if (engine::render::TextLabel* label = scoreText.get()) label->text = text;
}

void ScoreBrick::SetColor(engine::Color color) {
  if (engine::render::Renderer* mesh = meshRenderer.get()) mesh->SetBaseColor(color);
}

void ScoreBrick::SetScale(float /*multiplier*/, float duration) {
  SetColor(targetColor);
  // The callback runs after this call has ended, so it holds a Ref and tests it instead of relying
  // on the brick still being there.
  engine::Ref<ScoreBrick> self(this);
  // Each half takes half the duration: 0.4 seconds means 0.2 up and 0.2 down. Growth starts from
  // the current scale, but the way back targets DefaultScale, so a pulse begun at another size
  // still aims for the resting one.
  engine::tween::Scale(transform(), transform().localScale() * 1.5f, duration / 2.0f)
      .SetUpdate(engine::tween::UpdateType::Fixed)
      .SetEase(engine::Ease::InOutSine)
      .OnComplete([self, duration] {
        if (ScoreBrick* brick = self.get()) {
          engine::tween::Scale(brick->transform(), brick->DefaultScale, duration / 2.0f)
              .SetUpdate(engine::tween::UpdateType::Fixed)
              .SetEase(engine::Ease::InOutSine);
        }
      });
}

}  // namespace Game::Scripts::InGame::Finish
