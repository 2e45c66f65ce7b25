/*
 * Shows a boost's remaining time by listening to a shared chronometer and closes the popup when
 * that ends. SetCard() fills the labels and subscribes; each tick then updates the counter, and
 * the end starts a routine that shrinks the panel before closing. The _closing flag keeps that
 * routine from starting twice.
 */
#include "game/popups/CooldownPopupBase.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "game/popups/TimerText.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(CooldownPopupBase, "CooldownPopupBase", KV_BASE(PopupBase), KV_FIELD(counterTextField),
             KV_FIELD(cooldownName), KV_FIELD(cooldownImage), KV_FIELD(closeCurveX), KV_FIELD(closeCurveY),
             KV_FIELD(closeCurveZ))

void CooldownPopupBase::SetCard(ICooldownTarget& target, std::shared_ptr<Chronometer> chronometer) {
  // Must come before the pointer is replaced, since Unfollow() unsubscribes from the chronometer
  // currently held.
  Unfollow();
  _currentChronometer = std::move(chronometer);
  TargetDuration = target.GetDuration();
  if (auto* name = cooldownName.get()) name->text = target.GetName();
  if (auto* image = cooldownImage.get()) image->sprite = target.GetSprite();
  // Before the first tick the counter shows the whole duration.
  ShowRemaining(_currentChronometer ? _currentChronometer->Time() : 0.0f);
  if (!_currentChronometer) return;
  _timeChanged = _currentChronometer->OnTimeChanged.Subscribe([this](Chronometer&, float time) { ShowRemaining(time); });
  _ended = _currentChronometer->OnEnded.Subscribe([this](Chronometer&) {
    if (_closing) return;
    _closing = true;
    StartCoroutine(CloseRoutine());
  });
  // A chronometer that has already stopped raises no further OnEnded, so the popup has to start
  // closing by itself.
  if (!_currentChronometer->IsRunning() && !_closing) {
    _closing = true;
    StartCoroutine(CloseRoutine());
  }
}

void CooldownPopupBase::ShowRemaining(float elapsed) {
  // The cast drops the fraction of the elapsed time: with a duration of 30, an elapsed 0.9 still
  // shows 30 seconds and 1.7 shows 29.
  if (auto* counter = counterTextField.get()) counter->text = ToTimerText(TargetDuration - static_cast<int>(elapsed));
}

engine::Routine CooldownPopupBase::CloseRoutine() {
  // Without a midground image the popup's own object is shrunk instead.
  engine::Ref<engine::GameObject> panel = midGroundImage ? midGroundImage : engine::Ref<engine::GameObject>(&gameObject());
  const engine::Vector3 from = panel->transform().localScale();
  float timer = 0.0f;
  while (timer < kCloseSeconds) {
    co_await engine::WaitForEndOfFrame();
    if (!panel) co_return;
    timer += engine::Time::unscaledDeltaTime();
    // Halfway, at 0.125 s, t is 0.5. The last frame can carry t past 1, which is why the scale is
    // set to exactly zero after the loop.
    const float t = timer / kCloseSeconds;
    panel->transform().SetLocalScale({engine::Mathf::LerpUnclamped(from.x, 0.0f, closeCurveX.Evaluate(t)),
                                      engine::Mathf::LerpUnclamped(from.y, 0.0f, closeCurveY.Evaluate(t)),
                                      engine::Mathf::LerpUnclamped(from.z, 0.0f, closeCurveZ.Evaluate(t))});
  }
  if (panel) panel->transform().SetLocalScale(engine::Vector3::zero());
  Unfollow();
  OnPopupClosed();
}

void CooldownPopupBase::Unfollow() {
  if (_currentChronometer) {
    _currentChronometer->OnTimeChanged.Unsubscribe(_timeChanged);
    _currentChronometer->OnEnded.Unsubscribe(_ended);
  }
}

void CooldownPopupBase::OnDestroy() {
  // The chronometer is shared and can outlive this popup, while its handlers capture the popup, so
  // they have to be removed here.
  Unfollow();
  PopupBase::OnDestroy();
}

}  // namespace KelvorCore::GenericSystems
