/*
 * Animates a number's position and alpha from a single elapsed time. Show resets that time and
 * activates the object, Update advances it, and both call Apply, which works out the whole look
 * afresh. Nothing accumulates between frames, so a restart needs no cleanup.
 */
#include "engine/camera/FloatingNumber.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/TextLabel.h"

namespace engine::camera {

KV_COMPONENT(FloatingNumber, "FloatingNumber", KV_FIELD(riseDistance), KV_FIELD(duration), KV_FIELD(riseEase),
             KV_FIELD(fadeStart), KV_FIELD(prefix), KV_FIELD(color), KV_FIELD(destroyWhenDone))

std::string FloatingNumber::TextFor(int32_t value) const {
  // Zero gets no prefix and shows as "0".
  return value > 0 ? prefix + std::to_string(value) : std::to_string(value);
}

float FloatingNumber::AlphaAt(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  // A fadeStart of 1 or more would divide by zero or less below, so the number stays opaque until
  // the end. With fadeStart 0.5, t = 0.75 gives alpha 0.5.
  if (t <= fadeStart || fadeStart >= 1.0f) return t >= 1.0f ? 0.0f : 1.0f;
  return 1.0f - (t - fadeStart) / (1.0f - fadeStart);
}

void FloatingNumber::Show(int32_t value, Vector3 worldPosition, Transform* follow) {
  if (auto* label = GetComponent<render::TextLabel>()) {
    label->text = TextFor(value);
  } else {
    Log::Warning("FloatingNumber needs a TextLabel on its object", this);
  }
  _start = worldPosition;
  _follow = Ref<Transform>(follow);
  // Only the target's movement since this moment is added, so the number keeps its distance from
  // it.
  if (follow != nullptr) _followStart = follow->position();
  _elapsed = 0.0f;
  _playing = true;
  gameObject().SetActive(true);
  Apply();
}

void FloatingNumber::Update() {
  if (!_playing) return;
  _elapsed += Time::deltaTime();
  Apply();
  // Apply has already run with t capped at 1, so the final position and alpha are set before the
  // object goes.
  if (_elapsed < duration) return;
  _playing = false;
  if (destroyWhenDone) {
    Destroy(gameObject());
  } else {
    gameObject().SetActive(false);
  }
}

void FloatingNumber::Apply() {
  const float t = duration > 0.0f ? std::min(1.0f, _elapsed / duration) : 1.0f;
  Vector3 base = _start;
  if (const Transform* follow = _follow.get()) base = base + (follow->position() - _followStart);
  transform().SetPosition(base + Vector3(0.0f, riseDistance * EvaluateEase(riseEase, t), 0.0f));
  if (auto* label = GetComponent<render::TextLabel>()) {
    label->color = Color(color.r, color.g, color.b, color.a * AlphaAt(t));
  }
}

}  // namespace engine::camera
