#pragma once
// What the column's slots and auxiliary anchors share: finding the runner once and moving toward
// the runner's coordinate on one axis.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame {

class Player;

struct RunnerFollow {
  // The cached runner, looked up again through the registry while the cache is empty.
  // Transient pointer.
  static Player* FindPlayer(engine::Ref<Player>& cache);
  // Moves `node` at most speed x fixedDeltaTime toward its own position with the runner's
  // coordinate on `axis` (0 x, 1 y, 2 z) put in; any other axis aims at the world origin.
  static void Step(engine::Transform& node, engine::Vector3 runner, int axis, float speed);
};

}  // namespace Game::Scripts::InGame
