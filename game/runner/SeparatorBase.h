#pragma once
// A divider on the track between gate choices: scenery with a trigger volume and no behaviour.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class SeparatorBase final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(SeparatorBase);
};

}  // namespace Game::Scripts::InGame
