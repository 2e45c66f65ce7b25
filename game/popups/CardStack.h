#pragma once
// Lays out the active children of a card list top to bottom, `spacing` canvas units apart, from
// the top of its own rectangle (each child keeps its own anchors; only its vertical position is
// set). Cards come and go at run time, so the layout follows every frame.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace KelvorCore::GenericSystems {

class CardStack final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(CardStack);

  float spacing = 24.0f;

  void Arrange();

 protected:
  void LateUpdate() override { Arrange(); }
};

}  // namespace KelvorCore::GenericSystems
