#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/detail/UILayout.h"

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
  _pressCount = 0;
  if (Graphic* g = target()) g->SetTint(Color::white());
}

}  // namespace engine::ui
