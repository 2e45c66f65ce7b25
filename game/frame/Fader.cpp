/*
 * Animates a canvas group's alpha with frame routines to cover and uncover the screen. Both public
 * calls end in FadeRoutine(), which raises _isFading while it runs; that flag makes either call
 * return early. Awake() comes first, as it finds the image and the group that the setters write
 * to.
 */
#include "game/frame/Fader.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/frame/DesignerValue.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(Fader, "Fader", KV_FIELD(fadeInDuration), KV_FIELD(waitDuration), KV_FIELD(fadeOutDuration))

void Fader::Awake() {
  _fadeImg = GetComponent<engine::ui::Image>();
  if (!_fadeImg) throw engine::MissingReferenceException("FadeImg not found! From Fader!");
  _canvasGroup = GetComponent<engine::ui::CanvasGroup>();
  if (!_canvasGroup) throw engine::MissingReferenceException("CanvasGroup not found! From Fader!");
  SetAlpha(0.0f);
}

float Fader::Alpha() const { return _canvasGroup ? _canvasGroup->alpha : 0.0f; }

void Fader::SetAlpha(float alpha) {
  if (auto* group = _canvasGroup.get()) group->alpha = alpha;
}

void Fader::SetImageEnabled(bool enabled) {
  if (auto* image = _fadeImg.get()) image->SetEnabled(enabled);
}

void Fader::Fade() {
  if (_isFading) return;
  // Only this call flips the remembered direction. FadeInOut() passes its directions explicitly,
  // so it leaves the next Fade() as it was.
  _isFadeIn = !_isFadeIn;
  SetImageEnabled(true);
  StartCoroutine(FadeRoutine(_isFadeIn ? 1.0f : 0.0f, _isFadeIn));
}

void Fader::FadeInOut() {
  if (_isFading) return;
  StartCoroutine(FadeInOutRoutine());
}

engine::Routine Fader::FadeRoutine(float end, bool fadeIn) {
  _isFading = true;
  const float duration = fadeIn ? DesignerValue::ScreenSeconds(fadeInDuration, "Fader.fadeInDuration", this)
                                : DesignerValue::ScreenSeconds(fadeOutDuration, "Fader.fadeOutDuration", this);
  // The curve starts at the present alpha rather than at a fixed 0 or 1, so a fade begun at 0.3
  // continues from there without a jump.
  _fadeCurve = engine::AnimationCurve::EaseInOut(0.0f, Alpha(), duration, end);
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    SetAlpha(_fadeCurve.Evaluate(elapsed));
    co_await engine::WaitForEndOfFrame();
  }
  // A zero duration runs no step; the fade still has to arrive.
  SetAlpha(end);
  _isFading = false;
}

engine::Routine Fader::FadeInOutRoutine() {
  SetImageEnabled(true);
  StartCoroutine(FadeRoutine(1.0f, true));
  // The cover runs as its own routine while this one waits out its length plus the hold, 0.5 + 0 =
  // 0.5 s with the defaults. The fade-in time is bounded here just as in FadeRoutine(), so an
  // oversized value gives both the same length.
  co_await engine::WaitSeconds(DesignerValue::ScreenSeconds(fadeInDuration, "Fader.fadeInDuration", this) +
                               DesignerValue::ScreenSeconds(waitDuration, "Fader.waitDuration", this));
  co_await FadeRoutine(0.0f, false);
  SetImageEnabled(false);
}

}  // namespace KelvorCore::Scripts

