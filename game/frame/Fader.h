#pragma once
// The full-screen fader between levels: an image whose canvas group alpha runs from clear to
// covered and back over routines of the frame. Fade() toggles the direction; FadeInOut() covers,
// holds for waitDuration and uncovers. A call while a fade runs is ignored.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace KelvorCore::Scripts {

class Fader : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(Fader);

  // Seconds.
  float fadeInDuration = 0.5f;
  float waitDuration = 0.0f;
  float fadeOutDuration = 0.5f;

  float FadeInDuration() const { return fadeInDuration; }
  float WaitDuration() const { return waitDuration; }
  float FadeOutDuration() const { return fadeOutDuration; }

  void Fade();
  void FadeInOut();

  bool IsFading() const { return _isFading; }
  // The canvas group's alpha: 0 clear, 1 covered.
  float Alpha() const;

 protected:
  // Takes the image and the canvas group of the same object; throws
  // engine::MissingReferenceException when either is missing.
  void Awake() override;

 private:
  engine::Routine FadeRoutine(float end, bool fadeIn);
  engine::Routine FadeInOutRoutine();
  void SetAlpha(float alpha);
  void SetImageEnabled(bool enabled);

  engine::Ref<engine::ui::Image> _fadeImg;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::AnimationCurve _fadeCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  bool _isFadeIn = false;
  bool _isFading = false;
};

}  // namespace KelvorCore::Scripts
