/*
 * Marks a block in three steps, widening, badge and colour, where a missing renderer or blueprint
 * skips only the steps that need it. A badge that fails to instantiate is logged and the colouring
 * still follows.
 */
#include "game/hazards/detail/HighScoreMark.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Renderer.h"
#include "game/hazards/HighScore.h"

namespace Game::Scripts::InGame::Finish::detail {

void MarkHighScore(engine::Behaviour& block, engine::render::Renderer* mesh, float widen,
                   const engine::PrefabRef<HighScore>& blueprint, engine::Ref<HighScore>& badge,
                   const engine::Color& color, const char* who) {
  if (mesh != nullptr) {
    engine::Transform& node = mesh->transform();
    engine::Vector3 scale = node.localScale();
    // Added to the current scale, so every call widens again: 1.0 with `widen` 0.5 becomes 1.5,
    // then 2.0. Mark a block once.
    scale.x += widen;
    node.SetLocalScale(scale);
  }
  if (!blueprint.empty()) {
    auto made = engine::Instantiate(blueprint, block.transform().position(), engine::Quaternion::identity(),
                                    &block.transform());
    if (made) {
      // Assigned on success only; after a failure `badge` keeps its earlier value.
      badge = made.value();
    } else {
      engine::Log::Error(std::string(who) + ": the high-score badge could not be created: " + made.ErrorText(), &block);
    }
  }
  if (mesh != nullptr) mesh->SetBaseColor(color);
}

}  // namespace Game::Scripts::InGame::Finish::detail
