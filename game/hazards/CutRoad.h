#pragma once
// Marks a gap in the track. It has no behaviour of its own: every physics step a carried tray
// casts a short sphere straight down against its hole layers, and a collider carrying CutRoad
// under it makes the tray fall off the column.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace Game::Scripts::InGame {

class CutRoad : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CutRoad);
};

}  // namespace Game::Scripts::InGame
