#pragma once
// A button of a popup or card. Cards and popups attach their own click handlers; the variants
// only tell them which button is which. Finishing a button (a bought-out level) freezes it in its
// normal look and swaps the objects of openOnFinished and closeOnFinished.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace KelvorCore::GenericSystems {

class PopupButtonBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(PopupButtonBase);

  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> buttonText;
  std::vector<engine::Ref<engine::GameObject>> openOnFinished;
  std::vector<engine::Ref<engine::GameObject>> closeOnFinished;

  engine::Color DefaultDisableColor;

  // The designer's button, else the one on this object (found also before this one woke).
  const engine::Ref<engine::ui::Button>& ButtonRef();
  engine::ui::Button* GetButton() { return ButtonRef().get(); }
  bool IsShown() const { return gameObject().activeSelf(); }
  void SetShown(bool shown) { gameObject().SetActive(shown); }
  void SetInteractable(bool interactable);
  bool IsInteractable() const;

  virtual void ChangeButtonText(const std::string& t);
  virtual void OnButtonPressed() {}
  virtual void OnFinished();
  virtual void OnFinishedRevert();

 protected:
  // The creation step: remembers the disabled colour and routes clicks to OnButtonPressed.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Subscription _click;
};

// Variants that cards tell apart by type.
class DefaultPopupButton final : public PopupButtonBase {
 public:
  KV_COMPONENT_TYPE(DefaultPopupButton);
};
class DirectPopupButton final : public PopupButtonBase {
 public:
  KV_COMPONENT_TYPE(DirectPopupButton);
};
class PricePopupButton final : public PopupButtonBase {
 public:
  KV_COMPONENT_TYPE(PricePopupButton);
};
class RewardedButtonBase final : public PopupButtonBase {
 public:
  KV_COMPONENT_TYPE(RewardedButtonBase);
};

}  // namespace KelvorCore::GenericSystems
