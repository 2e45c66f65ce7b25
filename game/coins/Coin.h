#pragma once
// One coin image of a burst on the UI canvas. It springs up and falls for a short, random time
// (with gravity on), then flies in 0.5 s to its target, shrinking over the last 15 %, adds its
// value through OnCoinScored on arrival and goes back to the pool. Positions are local to the
// spawner (canvas units); the fall's velocity is in canvas units per frame.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/ui/Image.h"
#include "game/coins/IPoolable.h"

namespace KelvorCore::GenericSystems {

class PoolManager;

class Coin : public engine::Behaviour, public IPoolable {
 public:
  KV_COMPONENT_TYPE(Coin);

  // Sets up one flight from `pos` to `target` worth `addAmount`. `onScoreAction` is called with
  // the value on arrival (once), after OnCoinScored's own handlers; `coinSprite`, when not empty,
  // replaces the image's sprite.
  void Build(engine::Vector3 pos, engine::Vector3 target, int32_t addAmount, bool spread, PoolManager* poolManager,
             bool useGravity, const std::function<void(int32_t)>& onScoreAction, const std::string& coinSprite);

  void Pool() override {}
  // Back under the pool manager at its own origin, at the scale it was made with, inactive.
  void Drop() override;

  engine::Event<int32_t> OnCoinScored;

  // The value this flight adds (0 once it has arrived).
  int32_t AddAmount() const { return _addAmount; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  int32_t _addAmount = 0;
  engine::Vector3 _targetPos;
  engine::Vector3 _startPos;
  engine::Vector2 _vel;
  float _animTimer = 0.0f;
  engine::Ref<PoolManager> _poolManager;
  // This flight's callback. Kept here rather than subscribed to OnCoinScored: a burst per wall
  // would rebuild the notification's handler list twice per coin.
  std::function<void(int32_t)> _onScoreAction;
  engine::Ref<engine::ui::Image> _image;
  engine::Vector3 _localScale{1.0f, 1.0f, 1.0f};
  float _delay = 0.0f;
  bool _startPosSet = false;
};

}  // namespace KelvorCore::GenericSystems
