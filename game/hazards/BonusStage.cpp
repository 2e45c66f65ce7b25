/*
 * Registers the component with its one renderer reference and paints that renderer's base colour
 * on request; an unset reference makes the call do nothing.
 */
#include "game/hazards/BonusStage.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/render/Renderer.h"

namespace Game::Scripts::InGame::Finish {

KV_COMPONENT(BonusStage, "BonusStage", KV_FIELD(sideMeshRenderer))

void BonusStage::ChangeSideMeshRenderer(engine::Color material) {
  if (engine::render::Renderer* side = sideMeshRenderer.get()) side->SetBaseColor(material);
}

}  // namespace Game::Scripts::InGame::Finish
