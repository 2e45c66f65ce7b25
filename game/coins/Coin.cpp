/*
 * Moves a coin through two phases driven by two timers: _delay runs down during the fall, then
 * _animTimer runs up during the flight to the target. Build sets up the flight, Update advances it
 * and pays out, and Drop puts the coin back in its resting state.
 */
#include "game/coins/Coin.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "game/coins/PoolManager.h"

namespace KelvorCore::GenericSystems {

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void Coin::RegisterType(engine::ComponentType<Coin>& type) { type.Describe("Coin"); }

void Coin::Awake() {
  _image = GetComponent<engine::ui::Image>();
  // Saved before any flight shrinks the coin, so Drop can restore it.
  _localScale = transform().localScale();
}

void Coin::Build(engine::Vector3 pos, engine::Vector3 target, int32_t addAmount, bool spread,
                 PoolManager* poolManager, bool useGravity, const std::function<void(int32_t)>& onScoreAction,
                 const std::string& coinSprite) {
  _addAmount = addAmount;
  _targetPos = target;
  _startPos = pos;
  _poolManager = poolManager;
  _onScoreAction = onScoreAction;
  _startPosSet = false;
  if (!coinSprite.empty()) {
    if (engine::ui::Image* image = _image.get()) image->sprite = coinSprite;
  }
  // Each velocity component lies between -4 and 4 with spread, and between -2 and 2 without.
  const float range = spread ? 2.0f : 1.0f;
  const float first = engine::Random::Range(-range, range);
  const float second = engine::Random::Range(-range, range);
  _vel = {first * 2.0f, second * 2.0f};
  transform().SetLocalPosition(pos);
  _delay = engine::Random::Range(0.5f, 1.5f);
  if (!useGravity) {
    _delay = 0.0f;
    _vel = {0.0f, 0.0f};
  }
}

void Coin::Update() {
  const float dt = engine::Time::deltaTime();
  // Drains 5 units per second, so a delay of 0.5 to 1.5 gives a fall of 0.1 to 0.3 s.
  _delay -= dt * 5.0f;
  if (_delay > 0.0f) {
    // Per frame, not per second: the burst's spring was tuned at the phone's frame rate.
    _vel.y += dt * -5.5f;
    transform().SetLocalPosition(transform().localPosition() + engine::Vector3(_vel.x, _vel.y, 0.0f));
    return;
  }
  // The flight starts where the fall ended, not at the position given to Build.
  if (!_startPosSet) {
    _startPos = transform().localPosition();
    _startPosSet = true;
  }
  _animTimer += 2.0f * dt;
  transform().SetLocalPosition(engine::Vector3::Lerp(_startPos, _targetPos, engine::Mathf::Clamp01(_animTimer)));
  // At 0.925 the fraction is 0.075 / 0.15 = 0.5, so the coin is drawn at half of unit scale.
  if (_animTimer > 0.85f) {
    const float shrink = engine::Mathf::Lerp(1.0f, 0.0f, (_animTimer - 0.85f) / 0.15f);
    transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f) * shrink);
  }
  if (_animTimer > 1.0f) {
    OnCoinScored.Raise(_addAmount);
    if (_onScoreAction) _onScoreAction(_addAmount);
    // Cleared only after both notifications have read the value, and before the coin is handed
    // back for reuse.
    _addAmount = 0;
    _animTimer = 0.0f;
    _onScoreAction = nullptr;
    if (PoolManager* pool = _poolManager.get()) {
      pool->HideObject<Coin>(*this);
    } else {
      Drop();
    }
  }
}

void Coin::Drop() {
  PoolManager* pool = _poolManager.get();
  // Without a pool manager the coin is left with no parent.
  transform().SetParent(pool != nullptr ? &pool->transform() : nullptr, false);
  transform().SetLocalPosition(engine::Vector3::zero());
  transform().SetLocalRotation(engine::Quaternion::identity());
  transform().SetLocalScale(_localScale);
  gameObject().SetActive(false);
}

}  // namespace KelvorCore::GenericSystems
