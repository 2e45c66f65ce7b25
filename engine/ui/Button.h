#pragma once
// A touchable UI element: raises onClick when a finger that went down on it is lifted over it.
// Its state is shown by tinting the target graphic: normal, pressed while held, disabled when it
// or a canvas group above is not interactable.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/data/Registration.h"

namespace engine::ui {

class Button final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Button);

  bool interactable = true;
  // The graphic that is tinted and hit; empty uses the graphic on the same object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

  Event<> onClick;

  // interactable, and no enabled canvas group above forbids interaction.
  bool IsInteractable() const;
  // A finger that went down on this button is held on it.
  bool IsPressed() const { return _pressCount > 0; }
  // Tints the target graphic for the current state. `groupsInteractable` is what the canvas
  // groups above allow; the drawing pass calls this every frame.
  void UpdateTransition(bool groupsInteractable);

 protected:
  void OnDisable() override;

 private:
  friend class EventSystem;
  Graphic* target() const;
  int _pressCount = 0;  // fingers that went down on the button and are over it now
};

}  // namespace engine::ui
