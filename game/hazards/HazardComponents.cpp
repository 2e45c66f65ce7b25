/*
 * Hands the component types of obstacles, armies, the box stage and the finish area to a registry
 * that the caller owns. The work is one straight run of Register calls, with no state kept here
 * and no branch that leaves a type out. The field and method tables stay with the components, in
 * the KV_COMPONENT line of each source file.
 */
#include "game/hazards/HazardComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hazards/ArmyBase.h"
#include "game/hazards/Bonus.h"
#include "game/hazards/BossBase.h"
#include "game/hazards/BoxFormation.h"
#include "game/hazards/BonusChecker.h"
#include "game/hazards/BonusEnterance.h"
#include "game/hazards/StartPlacePoint.h"
#include "game/hazards/BuckJumpLine.h"
#include "game/hazards/ElevateTrigger.h"
#include "game/hazards/StackStoper.h"
#include "game/hazards/BonusTrigger.h"
#include "game/hazards/BonusStage.h"
#include "game/hazards/CutRoad.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/EnemyCollectable.h"
#include "game/hazards/FormationBase.h"
#include "game/hazards/FormationTarget.h"
#include "game/hazards/HighScore.h"
#include "game/hazards/MacaronBox.h"
#include "game/hazards/MacaronBoxPlacer.h"
#include "game/hazards/MinionBase.h"
#include "game/hazards/MoveToZero.h"
#include "game/hazards/Mover.h"
#include "game/hazards/PlayerBonusCollider.h"
#include "game/hazards/PlayerBonusTrigger.h"
#include "game/hazards/PreRankBase.h"
#include "game/hazards/RadialFormation.h"
#include "game/hazards/RankBase.h"
#include "game/hazards/RankRoot.h"
#include "game/hazards/ScoreBrick.h"
#include "game/hazards/ScoreBrickController.h"
#include "game/hazards/SolidObstacle.h"
#include "game/hazards/WallBase.h"

namespace Game {

// A new hazard component needs its include above and a line of its own here. The using-directive
// lets the InGame types stand bare, while those of the nested namespace keep their Finish::
// prefix. IRank and IBrick have no line because they are abstract interfaces, not components.
void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  using namespace Scripts::InGame;
  registry.Register<CutRoad>();
  registry.Register<SolidObstacle>();
  registry.Register<WallBase>();
  registry.Register<Mover>();
  registry.Register<MoveToZero>();
  registry.Register<EnemyCollectable>();
  registry.Register<ArmyBase>();
  // The base is a concrete component too: on its own it yields an empty point list, while a
  // derived formation can override EvaluatePoints.
  registry.Register<FormationBase>();
  registry.Register<BoxFormation>();
  registry.Register<RadialFormation>();
  registry.Register<FormationTarget>();
  registry.Register<MinionBase>();
  registry.Register<BossBase>();
  registry.Register<MacaronBoxPlacer>();
  registry.Register<MacaronBox>();
  registry.Register<Finish::FinishLine>();
  registry.Register<Finish::BonusEnterance>();
  // MacaronBoxPlacer refers to this type through a field and calls it when its jump has ended.
  registry.Register<Finish::PlayerBonusTrigger>();
  registry.Register<Finish::PlayerBonusCollider>();
  registry.Register<Finish::BonusChecker>();
  registry.Register<Finish::Bonus>();
  registry.Register<Finish::BonusStage>();
  registry.Register<Finish::BonusTrigger>();
  registry.Register<Finish::StackStoper>();
  registry.Register<Finish::ElevateTrigger>();
  registry.Register<Finish::BuckJumpLine>();
  registry.Register<Finish::StartPlacePoint>();
  registry.Register<Finish::RankRoot>();
  registry.Register<Finish::PreRankBase>();
  registry.Register<Finish::RankBase>();
  registry.Register<Finish::HighScore>();
  registry.Register<Finish::ScoreBrick>();
  registry.Register<Finish::ScoreBrickController>();
}

}  // namespace Game
