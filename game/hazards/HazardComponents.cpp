#include "game/hazards/HazardComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/hazards/CutRoad.h"

namespace Game {

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  registry.Register<Scripts::InGame::CutRoad>();
}

}  // namespace Game
