/*
 * Sets the target's active flag to the opposite of this component's own state, from the enable and
 * disable callbacks; a missing target is skipped.
 */
#include "game/frame/HideWhileActive.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(HideWhileActive, "HideWhileActive", KV_FIELD(target))

void HideWhileActive::OnEnable() {
  if (engine::GameObject* t = target.get()) t->SetActive(false);
}

// No earlier state is remembered, so a target that was already hidden before OnEnable is shown
// here too.
void HideWhileActive::OnDisable() {
  if (engine::GameObject* t = target.get()) t->SetActive(true);
}

}  // namespace KelvorCore::Scripts
