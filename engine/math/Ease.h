#pragma once
// Easing functions for tweens (Penner's formulas) and their names as data files spell them.
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Unset,  // stands for kDefaultEase
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1] (t is clamped); 0 at t = 0 and 1 at t = 1 for every ease, with
// overshoot in between for Back (1.70158) and Elastic (amplitude 1, period 0.3; 0.45 for in-out,
// as Penner stretches it).
float EvaluateEase(Ease ease, float t);
// The enumerator's name ("OutQuad"); empty for a value outside the enumeration. The view
// points at static storage.
std::string_view EaseName(Ease ease);
// Inverse of EaseName (exact, case-sensitive); nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);

}  // namespace engine
