#pragma once
// A value wall of the bonus rush. The main tray breaks through a wall weaker than it (the pin
// swings open and coins worth about ten incomes burst out, the same amount going to the level's
// score) and is stopped by any other, which ends the level as won. The instant wall always stops
// it and pays a fixed burst. Each wall acts once.
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "engine/math/Ease.h"

namespace engine {
class JsonValue;
class ReadContext;
class Transform;
namespace render {
class TextLabel;
}
}  // namespace engine

namespace Game::Scripts::InGame {

class CollectableStack;

class WallBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(WallBase);
  static void CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration);

  // Designer values.
  int32_t value = 10;
  engine::Ref<engine::render::TextLabel> countTextField;
  engine::Ref<engine::Transform> pinRoot;
  engine::Ref<engine::Transform> coinSpawnRoot;
  int32_t spawnParticleCount = 1;  // coins per burst; at least 1
  int32_t perValue = 10;           // money per coin of the instant wall
  bool instantWall = false;
  engine::Ease openEase = engine::Ease::OutQuad;

  void OnCollectableHit(CollectableStack& tray);
  // Pin open: success haptic, "SFX_OpenPin", the pin's local rotation to zero in 0.5 s.
  void OpenPin();
  void SetText();

  // Money per coin of a beaten wall: round(income x 10 / coins), halves to even.
  static int32_t PerCoin(float incomeValue, int32_t coinCount);

 protected:
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Burst(int32_t count, int32_t perCoin) const;
  int32_t CoinCount() const;
};

}  // namespace Game::Scripts::InGame
