/*
 * Helpers that let a node trail the runner along one world axis: FindPlayer supplies the runner,
 * Step moves the node.
 */
#include "game/runner/RunnerFollow.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/frame/Singleton.h"
#include "game/runner/Player.h"

namespace Game::Scripts::InGame {

// The caller keeps the cache; the registry is asked only while the cache is empty or its player is
// gone.
Player* RunnerFollow::FindPlayer(engine::Ref<Player>& cache) {
  if (Player* player = cache.get()) return player;
  cache = KelvorCore::Scripts::Singleton::Get<Player>();
  return cache.get();
}

void RunnerFollow::Step(engine::Transform& node, engine::Vector3 runner, int axis, float speed) {
  const engine::Vector3 current = node.position();
  engine::Vector3 aim = engine::Vector3::zero();
  if (axis == 0) aim = {runner.x, current.y, current.z};
  if (axis == 1) aim = {current.x, runner.y, current.z};
  if (axis == 2) aim = {current.x, current.y, runner.z};
  // At speed 5 and a 0.02 second tick the node moves at most 0.1 units, and it stops on the aim
  // without overshooting.
  const engine::Vector3 next = engine::Vector3::MoveTowards(current, aim, speed * engine::Time::fixedDeltaTime());
  if (next != current) node.SetPosition(next);
}

}  // namespace Game::Scripts::InGame
