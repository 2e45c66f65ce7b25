/*
 * Drives a renderer's emission from a glow level that Flash sets to full and Update lowers each
 * frame.
 */
#include "game/modules/DetectorFlash.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(DetectorFlash, "DetectorFlash", KV_FIELD(flashRenderer), KV_FIELD(flashColor), KV_FIELD(fadeDuration),
             KV_METHOD(Flash))

void DetectorFlash::Flash() {
  _glow = 1.0f;
  Apply();
}

void DetectorFlash::Update() {
  if (_glow <= 0.0f) return;
  // With a fadeDuration of 0.6, a frame of 0.03 s takes off 0.05; a duration of zero or less goes
  // dark at the next update.
  _glow = fadeDuration > 0.0f ? std::max(0.0f, _glow - engine::Time::deltaTime() / fadeDuration) : 0.0f;
  Apply();
}

void DetectorFlash::Apply() {
  if (auto* renderer = flashRenderer.get()) {
    renderer->SetEmissionColor(engine::Color(flashColor.r * _glow, flashColor.g * _glow, flashColor.b * _glow, 1.0f));
  }
}

}  // namespace KelvorCore::GenericSystems
