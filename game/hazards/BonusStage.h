#pragma once
// The bonus stage's side mesh, recoloured through ChangeSideMeshRenderer (a binding for layouts).
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"

namespace engine::render {
class Renderer;
}

namespace Game::Scripts::InGame::Finish {

class BonusStage : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BonusStage);
  engine::Ref<engine::render::Renderer> sideMeshRenderer;
  // Our materials are colours on the renderer: the side mesh takes this base colour.
  void ChangeSideMeshRenderer(engine::Color material);
};

}  // namespace Game::Scripts::InGame::Finish
