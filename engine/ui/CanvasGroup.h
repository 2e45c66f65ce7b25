#pragma once
// Fades, disables or lets touches through a whole branch of the UI: its values multiply (alpha)
// or combine (interactable, blocksRaycasts) with the groups above, down to every child.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(CanvasGroup);

  float alpha = 1.0f;
  // Buttons in the branch react to touches.
  bool interactable = true;
  // Graphics in the branch are hit by UI raycasts (and so keep touches from gameplay).
  bool blocksRaycasts = true;
  // The groups above do not apply to this branch.
  bool ignoreParentGroups = false;
};

}  // namespace engine::ui
