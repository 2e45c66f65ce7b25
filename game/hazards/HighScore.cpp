/*
 * Switches the badge's animator and recolours its score label, each through a reference that may
 * be empty, in which case the call does nothing.
 */
#include "game/hazards/HighScore.h"

#include "engine/anim/Animator.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/TextLabel.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(HighScore, "HighScore", KV_FIELD(highScoreText), KV_FIELD(statusText), KV_FIELD(animator))

void HighScore::SetAnimatorStatus(bool status) {
  if (engine::Animator* anim = animator.get()) anim->SetEnabled(status);
}

// Only highScoreText changes colour; statusText is left as it is.
void HighScore::ChangeTextColor(engine::Color color) {
  if (engine::render::TextLabel* text = highScoreText.get()) text->color = color;
}

}  // namespace Game::Scripts::InGame::Finish
