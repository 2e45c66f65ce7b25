#pragma once
// A button that waits: started with a duration it counts down on a chronometer of the popup
// manager (or on the frame time through CountTimer), shows the remainder as "m:ss" and a fill,
// and tells its card when it started and when it ran out.
#include <cstdint>
#include <memory>

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "game/popups/Chronometer.h"
#include "game/popups/PopupButtonBase.h"

namespace KelvorCore::GenericSystems {

class TimerPopupButtonBase : public PopupButtonBase {
 public:
  KV_COMPONENT_TYPE(TimerPopupButtonBase);

  engine::Ref<engine::ui::Image> timerFillImage;
  engine::Ref<engine::ui::Text> timerCounterTextField;

  std::shared_ptr<Chronometer> CurrentChronometer;
  int32_t TargetDuration = 0;
  int32_t StartTime = 0;
  float RemainingDuration = 0.0f;
  bool EnableTimer = false;
  engine::Event<> OnTimerStartedAction;
  engine::Event<> OnTimerFinishedAction;

  void OnFinished() override { PopupButtonBase::OnFinished(); }
  // Counts from the frame time instead of a chronometer.
  virtual void CountTimer();
  virtual void CountTimerWithChronometer(Chronometer& sender, float currentTime);
  virtual void OnTimerFinished();
  virtual void StartTimer(int duration);

 protected:
  void OnDestroy() override;

 private:
  void ShowRemaining();
  void ReleaseChronometer();
  engine::Subscription _timeChanged;
};

class DefaultTimerButton final : public TimerPopupButtonBase {
 public:
  KV_COMPONENT_TYPE(DefaultTimerButton);
};

}  // namespace KelvorCore::GenericSystems
