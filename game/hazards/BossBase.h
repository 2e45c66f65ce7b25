#pragma once
// A boss with a health counter shown over it. It is built when its level starts, with the
// level's boss health; at zero health the level records the boss as dead and the boss vanishes.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine::render {
class TextLabel;
}

namespace Game::Scripts::InGame {

class BossBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BossBase);

  int32_t CurrentHealth = 0;
  engine::Ref<engine::render::TextLabel> healthTextField;

  void Build();
  void TakeDamage(int32_t value);
  void UpdateText();

 protected:
  void Start() override;
};

}  // namespace Game::Scripts::InGame
