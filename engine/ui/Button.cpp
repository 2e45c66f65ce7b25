/*
 * Chooses the button's tint from its own flag, the canvas groups' state and the press count, and
 * sets it on the target graphic.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/detail/UILayout.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::ui {

bool Button::IsInteractable() const {
  return interactable && detail::GroupStateOf(gameObject()).interactable;
}

Graphic* Button::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().GetComponent<Graphic>();
}

void Button::UpdateTransition(bool groupsInteractable) {
  Graphic* g = target();
  if (g == nullptr) return;
  if (!interactable || !groupsInteractable) {
    g->SetTint(disabledColor);
  } else {
    g->SetTint(IsPressed() ? pressedColor : normalColor);
  }
}

void Button::OnDisable() {
  // Fingers still held keep their press entries in the event system; its later decrements stop at
  // 0, so clearing the count here cannot drive it negative.
  _pressCount = 0;
  if (Graphic* g = target()) g->SetTint(Color::white());
}

KV_COMPONENT(Button, "Button", KV_FIELD(interactable), KV_FIELD(targetGraphic), KV_FIELD(normalColor),
             KV_FIELD(pressedColor), KV_FIELD(disabledColor))

}  // namespace engine::ui
