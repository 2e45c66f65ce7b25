#include "game/hazards/HazardComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hazards/Bonus.h"
#include "game/hazards/BonusChecker.h"
#include "game/hazards/BonusEnterance.h"
#include "game/hazards/CutRoad.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/FinishProps.h"
#include "game/hazards/HighScore.h"
#include "game/hazards/MoveToZero.h"
#include "game/hazards/Mover.h"
#include "game/hazards/PlayerBonusCollider.h"
#include "game/hazards/PlayerBonusTrigger.h"
#include "game/hazards/PreRankBase.h"
#include "game/hazards/RankBase.h"
#include "game/hazards/RankRoot.h"
#include "game/hazards/SolidObstacle.h"
#include "game/hazards/WallBase.h"

namespace Game {

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  using namespace Scripts::InGame;
  registry.Register<CutRoad>();
  registry.Register<SolidObstacle>();
  registry.Register<WallBase>();
  registry.Register<Mover>();
  registry.Register<MoveToZero>();
  registry.Register<Finish::FinishLine>();
  registry.Register<Finish::BonusEnterance>();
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
}

}  // namespace Game
