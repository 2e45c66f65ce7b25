/*
 * Moves a UI element along a horizontal cosine path around the position captured in Awake.
 */
#include "game/frame/TutorialHand.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(TutorialHand, "TutorialHand", KV_FIELD(distance), KV_FIELD(duration))

void TutorialHand::Awake() {
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
    _centre = rect->anchoredPosition;
  } else {
    engine::Log::Error("TutorialHand: no RectTransform on " + name(), this);
  }
}

// Each enabling restarts the slide at the left end.
void TutorialHand::OnEnable() { _elapsed = 0.0f; }

void TutorialHand::Update() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr || duration <= 0.0f) return;
  // Wrapping at a full there-and-back period keeps the float small. With 0.9 seconds and 200
  // pixels, 0.45 is the centre, 0.9 is 200 to the right and 1.8 wraps to the left end.
  _elapsed = std::fmod(_elapsed + engine::Time::unscaledDeltaTime(), 2.0f * duration);
  // -cos over a full period: starts at the left end, eases out and in at both ends.
  const float phase = _elapsed / duration * std::numbers::pi_v<float>;
  rect->anchoredPosition = {_centre.x - distance * std::cos(phase), _centre.y};
}

}  // namespace KelvorCore::Scripts
