/*
 * Enters the runner's component types in the registry it is handed and gives two physics layers
 * their names. It holds no state of its own: the layer names go to the engine's LayerMask, the
 * types to the caller's registry.
 */
#include "game/runner/RunnerComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/LayerMask.h"
#include "game/runner/AddOperator.h"
#include "game/runner/AnimationFxPlay.h"
#include "game/runner/BakeGate.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/CollectablePoint.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/CollectDoor.h"
#include "game/runner/ColorGate.h"
#include "game/runner/ConverterDoor.h"
#include "game/runner/CreamMachine.h"
#include "game/runner/DivideOperator.h"
#include "game/runner/DoughMachine.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/FoldEnter.h"
#include "game/runner/FoldingExit.h"
#include "game/runner/FoldingMachine.h"
#include "game/runner/MacaronPileSide.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/MachineBase.h"
#include "game/runner/MultiplyOperator.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"
#include "game/runner/RemoveOperator.h"
#include "game/runner/RunnerLayers.h"
#include "game/runner/SeparatorBase.h"
#include "game/runner/StopMoving.h"
#include "game/runner/TrayUpStackPoint.h"

namespace Game {

// A new runner component needs its header included above and its own Register line here, besides
// the KV_COMPONENT block that describes its fields.
void RegisterRunnerComponents(engine::ComponentRegistry& registry) {
  using namespace Scripts::InGame;
  // Number and name both come from RunnerLayers, so a layer is renumbered or renamed there and
  // this call follows. The names are set before the first type is registered.
  engine::LayerMask::SetLayerName(RunnerLayers::kHole, RunnerLayers::kHoleName);
  engine::LayerMask::SetLayerName(RunnerLayers::kDoughTarget, RunnerLayers::kDoughTargetName);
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
  registry.Register<MacaronPileSide>();
  // The base goes in ahead of the four operators below. RemoveOperator refers to it through
  // KV_BASE, so its base is already present when its own turn comes.
  registry.Register<OperatorBase>();
  registry.Register<AddOperator>();
  registry.Register<MultiplyOperator>();
  registry.Register<DivideOperator>();
  registry.Register<RemoveOperator>();
  registry.Register<CollectDoor>();
  registry.Register<ConverterDoor>();
  registry.Register<SeparatorBase>();
  registry.Register<MachineBase>();
  registry.Register<DoughTarget>();
  registry.Register<DoughMachine>();
  registry.Register<CreamMachine>();
  registry.Register<BakeGate>();
  registry.Register<ColorGate>();
  registry.Register<FoldEnter>();
  registry.Register<FoldingMachine>();
  registry.Register<FoldingExit>();
}

}  // namespace Game
