#pragma once
// A small popup that counts down a timed boost on the boost's chronometer: its name, image and
// remaining time; when the time is up the panel shrinks away along its close curves and the
// popup closes.
#include <memory>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/popups/Chronometer.h"
#include "game/popups/ICooldownTarget.h"
#include "game/popups/PopupBase.h"

namespace KelvorCore::GenericSystems {

class CooldownPopupBase : public PopupBase {
 public:
  KV_COMPONENT_TYPE(CooldownPopupBase);

  static constexpr float kCloseSeconds = 0.25f;

  engine::Ref<engine::ui::Text> counterTextField;
  engine::Ref<engine::ui::Text> cooldownName;
  engine::Ref<engine::ui::Image> cooldownImage;
  engine::AnimationCurve closeCurveX = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve closeCurveY = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve closeCurveZ = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

  // The target's duration in seconds (its name and image are copied at SetCard).
  int32_t TargetDuration = 0;
  std::shared_ptr<Chronometer> _currentChronometer;

  void SetCard(ICooldownTarget& target, std::shared_ptr<Chronometer> chronometer);

 protected:
  void OnDestroy() override;

 private:
  void ShowRemaining(float elapsed);
  engine::Routine CloseRoutine();
  void Unfollow();
  engine::Subscription _timeChanged;
  engine::Subscription _ended;
  bool _closing = false;
};

}  // namespace KelvorCore::GenericSystems
