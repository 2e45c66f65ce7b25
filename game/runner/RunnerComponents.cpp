#include "game/runner/RunnerComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "game/runner/AnimationFxPlay.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/CollectablePoint.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"
#include "game/runner/RunnerLayers.h"
#include "game/runner/StopMoving.h"
#include "game/runner/TrayUpStackPoint.h"

namespace Game {

void RegisterRunnerComponents(engine::ComponentRegistry& registry) {
  using namespace Scripts::InGame;
  engine::LayerMask::SetLayerName(RunnerLayers::kHole, RunnerLayers::kHoleName);
  registry.Register<Player>();
  registry.Register<PlayerHolder>();
  registry.Register<PlayerForwardMovement>();
  registry.Register<StopMoving>();
  registry.Register<CollectableStack>();
  registry.Register<CollectableHolderPoint>();
  registry.Register<CollectablePoint>();
  registry.Register<TrayUpStackPoint>();
  registry.Register<AnimationFxPlay>();
  registry.Register<MacaronStack>();
}

}  // namespace Game
