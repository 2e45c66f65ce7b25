/*
 * Counts a duration down and shows what is left as text and fill. StartTimer raises the started
 * event and subscribes to a chronometer, whose ticks lead through CountTimerWithChronometer to
 * OnTimerFinished once nothing remains.
 */
#include "game/popups/TimerPopupButtonBase.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "game/popups/PopupManager.h"
#include "game/popups/TimerText.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(TimerPopupButtonBase, "TimerPopupButtonBase", KV_BASE(PopupButtonBase), KV_FIELD(timerFillImage),
             KV_FIELD(timerCounterTextField))
KV_COMPONENT(DefaultTimerButton, "DefaultTimerButton", KV_BASE(TimerPopupButtonBase))

void TimerPopupButtonBase::StartTimer(int duration) {
  TargetDuration = duration;
  RemainingDuration = static_cast<float>(duration);
  StartTime = static_cast<int32_t>(engine::Time::unscaledTime());
  EnableTimer = true;
  OnTimerStartedAction.Raise();
  // A restart lets go of the running chronometer first, otherwise two would drive the same button.
  ReleaseChronometer();
  // Without a manager (a card shown on its own) the button itself keeps the chronometer.
  engine::Behaviour* host = PopupManager::Instance();
  if (host == nullptr) host = this;
  CurrentChronometer = Chronometer::Start(*host, static_cast<float>(TargetDuration));
  _timeChanged = CurrentChronometer->OnTimeChanged.Subscribe(
      [this](Chronometer& sender, float time) { CountTimerWithChronometer(sender, time); });
}

void TimerPopupButtonBase::CountTimerWithChronometer(Chronometer&, float currentTime) {
  // The chronometer reports elapsed time: with a duration of 40 and a time of 15.4, 24.6 remain,
  // shown as "0:25" with a fill of 0.615.
  RemainingDuration = static_cast<float>(TargetDuration) - currentTime;
  ShowRemaining();
  if (RemainingDuration <= 0.0f) OnTimerFinished();
}

void TimerPopupButtonBase::CountTimer() {
  RemainingDuration -= engine::Time::unscaledDeltaTime();
  ShowRemaining();
  if (RemainingDuration <= 0.0f) OnTimerFinished();
}

void TimerPopupButtonBase::ShowRemaining() {
  if (auto* text = timerCounterTextField.get()) {
    text->text = ToTimerText(static_cast<int>(std::nearbyint(RemainingDuration)));
  }
  if (auto* fill = timerFillImage.get()) {
    fill->fillAmount = engine::Mathf::InverseLerp(0.0f, static_cast<float>(TargetDuration), RemainingDuration);
  }
}

void TimerPopupButtonBase::OnTimerFinished() {
  EnableTimer = false;
  TargetDuration = 0;
  // Released before the event is raised, so a listener that calls StartTimer again keeps its new
  // chronometer.
  ReleaseChronometer();
  OnTimerFinishedAction.Raise();
}

void TimerPopupButtonBase::ReleaseChronometer() {
  if (CurrentChronometer) {
    CurrentChronometer->OnTimeChanged.Unsubscribe(_timeChanged);
    CurrentChronometer->Release();
  }
  CurrentChronometer.reset();
}

void TimerPopupButtonBase::OnDestroy() {
  // The tick handler captures this, so it must be unsubscribed before the button goes away.
  ReleaseChronometer();
  PopupButtonBase::OnDestroy();
}

}  // namespace KelvorCore::GenericSystems
