/*
 * Keeps a boss's health and its label in step: Build loads the level's figure, and TakeDamage
 * lowers it and ends the boss at zero.
 */
#include "game/hazards/BossBase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/TextLabel.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "game/runner/SaturatingInt.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(BossBase, "BossBase", KV_FIELD(healthTextField), KV_METHOD(Build), KV_METHOD(UpdateText))

void BossBase::Start() { Build(); }

void BossBase::Build() {
  CurrentHealth = Level::BossHealth;
  UpdateText();
}

void BossBase::TakeDamage(int32_t value) {
  // The value is widened to 64 bits before the minus sign, so negating the lowest int32_t cannot
  // overflow. With health 30 and damage 50 the sum is -20, which is then raised to 0 for the
  // label.
  CurrentHealth = SaturatingInt::Add(CurrentHealth, -static_cast<int64_t>(value));
  if (CurrentHealth <= 0) {
    CurrentHealth = 0;
    if (Level* level = KelvorCore::Scripts::Singleton::Get<Level>()) level->SetIsBossDeath(true);
    gameObject().SetActive(false);
  }
  UpdateText();
}

void BossBase::UpdateText() {
  if (engine::render::TextLabel* text = healthTextField.get()) text->text = std::to_string(CurrentHealth);
}

}  // namespace Game::Scripts::InGame
