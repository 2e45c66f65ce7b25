#pragma once
// The bake gate: a dough target with dough that passes through it is baked once: the dough
// takes the baked colour and deflates over a second, and the tray gains bakePoint. Dough-less
// trays pass unchanged. It does not slow the runner.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/runner/MachineBase.h"

namespace Game::Scripts::InGame {

class DoughTarget;

class BakeGate final : public MachineBase {
 public:
  KV_COMPONENT_TYPE(BakeGate);

  int32_t bakePoint = 0;
  // The baked dough's colour: our materials are colour sets, so the baked look is its base colour.
  engine::Color bakedDoughMat{0.776f, 0.525f, 0.259f, 1.0f};

 protected:
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Deflate(engine::Ref<DoughTarget> target);
};

}  // namespace Game::Scripts::InGame
