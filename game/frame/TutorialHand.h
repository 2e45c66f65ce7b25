#pragma once
// The tutorial's hand: slides its RectTransform left and right around where the layout put it,
// easing at each end like a finger showing the drag. Runs on unscaled time, so it keeps moving
// while the game's time is slowed or stopped.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector2.h"

namespace KelvorCore::Scripts {

class TutorialHand : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(TutorialHand);

  // Reference pixels from the centre to either end of the slide.
  float distance = 200.0f;
  // Seconds for one slide from one end to the other.
  float duration = 0.9f;

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::Vector2 _centre;
  float _elapsed = 0.0f;
};

}  // namespace KelvorCore::Scripts
