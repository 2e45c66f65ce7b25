#pragma once
// The colour gate: the first time the runner passes, every carried macaron pulses in a wave from
// the bottom up and takes a new shell colour; colours do not repeat until each has been used
// once. The cream takes the first cream colour. Acts once per level.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"

namespace engine {
class Collider;
namespace render {
class SkinnedMeshRenderer;
}
}  // namespace engine

namespace Game::Scripts::InGame {

class ColorGate final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ColorGate);

  // Our materials are colour sets: a shell or cream "material" is its base colour.
  std::vector<engine::Color> macaronMaterialsList;
  std::vector<engine::Color> creamMaterialsList;

  bool IsPlayerEntered() const { return _isPlayerEntered; }

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Blend(engine::Ref<engine::render::SkinnedMeshRenderer> mesh, engine::Color target, float delay,
                        float duration);
  bool _isPlayerEntered = false;
};

}  // namespace Game::Scripts::InGame
