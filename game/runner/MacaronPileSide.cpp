#include "game/runner/MacaronPileSide.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MacaronPileSide, "MacaronPileSide", KV_FIELD(runner), KV_FIELD(switchAt), KV_FIELD(switchBackAt),
             KV_FIELD(switchSeconds))

void MacaronPileSide::Awake() { _offset = transform().localPosition().x; }

void MacaronPileSide::FixedUpdate() {
  const engine::Transform* lane = runner.get();
  if (lane == nullptr) return;
  const float x = lane->localPosition().x;
  if (_side > 0.0f && x > switchAt) _side = -1.0f;
  if (_side < 0.0f && x < switchBackAt) _side = 1.0f;
  if (_shown == _side) return;
  const float step = switchSeconds <= 0.0f ? 2.0f : 2.0f * engine::Time::deltaTime() / switchSeconds;
  _shown = _side > 0.0f ? std::min(_side, _shown + step) : std::max(_side, _shown - step);
  // Eased at both ends, so the pile neither jerks off nor bumps into place.
  const float eased = engine::Mathf::SmoothStep(-1.0f, 1.0f, 0.5f * (_shown + 1.0f));
  engine::Vector3 local = transform().localPosition();
  local.x = _offset * eased;
  transform().SetLocalPosition(local);
}

}  // namespace Game::Scripts::InGame
