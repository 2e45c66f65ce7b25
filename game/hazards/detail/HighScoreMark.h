#pragma once
// Marking a ladder block as the best rank reached so far: shared by the pre-rank and the main
// blocks, which differ only in how much wider the marked block grows.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/math/Color.h"

namespace engine::render {
class Renderer;
}

namespace Game::Scripts::InGame::Finish {

class HighScore;

namespace detail {

// Widens the block's mesh by `widen` on x, puts the badge from `blueprint` on `block` (kept in
// `badge`) and colours the mesh; the caller stops the block's animation first.
void MarkHighScore(engine::Behaviour& block, engine::render::Renderer* mesh, float widen,
                   const engine::PrefabRef<HighScore>& blueprint, engine::Ref<HighScore>& badge,
                   const engine::Color& color, const char* who);

}  // namespace detail
}  // namespace Game::Scripts::InGame::Finish
