/*
 * Forwards each click of one button to the event bound in data, from Awake until OnDestroy.
 */
#include "game/popups/ButtonEventBinding.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ButtonEventBinding, "ButtonEventBinding", KV_FIELD(button), KV_FIELD(onClick))

void ButtonEventBinding::Awake() {
  // Kept apart from the field so that OnDestroy unsubscribes from the very button subscribed to
  // here.
  _connected = button ? button : engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
  if (auto* b = _connected.get()) _click = b->onClick.Subscribe([this] { onClick.Invoke(); });
}

void ButtonEventBinding::OnDestroy() {
  if (auto* b = _connected.get()) b->onClick.Unsubscribe(_click);
}

}  // namespace KelvorCore::GenericSystems
