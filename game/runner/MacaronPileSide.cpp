/*
 * Slides the pile between the authored offset and its mirror image, depending on the runner's
 * local x. _side is the wanted side and _shown follows it at a limited rate.
 */
#include "game/runner/MacaronPileSide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(MacaronPileSide, "MacaronPileSide", KV_FIELD(runner), KV_FIELD(switchAt), KV_FIELD(switchBackAt),
             KV_FIELD(switchSeconds), KV_FIELD(outwardPerLane))

void MacaronPileSide::Awake() { _offset = transform().localPosition().x; }

void MacaronPileSide::FixedUpdate() {
  const engine::Transform* lane = runner.get();
  if (lane == nullptr) return;
  const float x = lane->localPosition().x;
  // Between the thresholds the side is kept: with 1 and 0.3, x = 1.2 switches left, 0.5 stays left
  // and 0.2 returns right.
  if (_side > 0.0f && x > switchAt) _side = -1.0f;
  if (_side < 0.0f && x < switchBackAt) _side = 1.0f;
  if (_shown != _side) {
    const float step = switchSeconds <= 0.0f ? 2.0f : 2.0f * engine::Time::deltaTime() / switchSeconds;
    _shown = _side > 0.0f ? std::min(_side, _shown + step) : std::max(_side, _shown - step);
  }
  // Eased at both ends, so the pile neither jerks off nor bumps into place.
  const float eased = engine::Mathf::SmoothStep(-1.0f, 1.0f, 0.5f * (_shown + 1.0f));
  engine::Vector3 local = transform().localPosition();
  // With offset 2, outwardPerLane 0.5 and x = 2, a finished slide to the left gives (2 + 1) * -1 =
  // -3.
  const float aim = (_offset + outwardPerLane * std::abs(x)) * eased;
  if (local.x == aim) return;
  local.x = aim;
  transform().SetLocalPosition(local);
}

}  // namespace Game::Scripts::InGame
