/*
 * Connects a popup button to its click handler and switches it between usable and finished. Awake
 * finds the button, remembers its disabled colour and subscribes; OnFinished and OnFinishedRevert
 * then swap the button's state and two lists of objects in opposite directions.
 */
#include "game/popups/PopupButtonBase.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(PopupButtonBase, "PopupButtonBase", KV_FIELD(button), KV_FIELD(buttonText), KV_FIELD(openOnFinished),
             KV_FIELD(closeOnFinished), KV_METHOD(OnFinished), KV_METHOD(OnFinishedRevert))
KV_COMPONENT(DefaultPopupButton, "DefaultPopupButton", KV_BASE(PopupButtonBase))
KV_COMPONENT(DirectPopupButton, "DirectPopupButton", KV_BASE(PopupButtonBase))
KV_COMPONENT(PricePopupButton, "PricePopupButton", KV_BASE(PopupButtonBase))
KV_COMPONENT(RewardedButtonBase, "RewardedButtonBase", KV_BASE(PopupButtonBase))

namespace {
void ShowAll(const std::vector<engine::Ref<engine::GameObject>>& objects, bool shown) {
  for (const auto& object : objects) {
    if (auto* o = object.get()) o->SetActive(shown);
  }
}
}  // namespace

const engine::Ref<engine::ui::Button>& PopupButtonBase::ButtonRef() {
  // A button set in the layout wins; otherwise the one on this object is found and kept. The other
  // methods read the field directly, so they rely on Awake having run this.
  if (!button) button = engine::Ref<engine::ui::Button>(GetComponent<engine::ui::Button>());
  return button;
}

void PopupButtonBase::Awake() {
  if (auto* b = ButtonRef().get()) {
    // Saved before OnFinished can overwrite it, for OnFinishedRevert to restore.
    DefaultDisableColor = b->disabledColor;
    _click = b->onClick.Subscribe([this] { OnButtonPressed(); });
  }
}

void PopupButtonBase::OnDestroy() {
  if (auto* b = button.get()) b->onClick.Unsubscribe(_click);
}

void PopupButtonBase::SetInteractable(bool interactable) {
  if (auto* b = button.get()) b->interactable = interactable;
}

bool PopupButtonBase::IsInteractable() const {
  auto* b = button.get();
  // A missing button counts as not interactable.
  return b != nullptr && b->interactable;
}

void PopupButtonBase::ChangeButtonText(const std::string& t) {
  if (auto* text = buttonText.get()) text->text = t;
}

void PopupButtonBase::OnFinished() {
  if (auto* b = button.get()) {
    b->interactable = false;
    // White leaves the finished button untinted instead of in its usual disabled colour.
    b->disabledColor = engine::Color::white();
  }
  ShowAll(openOnFinished, true);
  ShowAll(closeOnFinished, false);
}

void PopupButtonBase::OnFinishedRevert() {
  if (auto* b = button.get()) {
    b->interactable = true;
    b->disabledColor = DefaultDisableColor;
  }
  ShowAll(openOnFinished, false);
  ShowAll(closeOnFinished, true);
}

}  // namespace KelvorCore::GenericSystems
