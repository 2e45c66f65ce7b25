/*
 * Settles the meeting of the main tray with a value wall. OnTriggerEnter finds a tray, and
 * OnCollectableHit drops all but the runner's main one, switches the trigger off and picks one of
 * three outcomes: instant payout, breakthrough or plain stop. On a breakthrough the coin count and
 * the money per coin are computed once and used for both the score and the burst, so the two
 * amounts agree. CheckData works earlier, on the layout's fields.
 */
#include "game/hazards/WallBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tween.h"
#include "game/coins/CoinSpawner.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/hazards/HazardContact.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/PlayFx.h"
#include "game/runner/Player.h"
#include "game/runner/SaturatingInt.h"
#include "game/upgrades/UpgradeValues.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::Singleton;

KV_COMPONENT(WallBase, "WallBase", KV_FIELD(value), KV_FIELD(countTextField), KV_FIELD(pinRoot),
             KV_FIELD(coinSpawnRoot), KV_FIELD(spawnParticleCount), KV_FIELD(perValue), KV_FIELD(instantWall),
             KV_FIELD(openEase), KV_METHOD(OpenPin), KV_METHOD(SetText))

void WallBase::CheckData(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration) {
  // The pin is what the player sees open; a wall without it is a layout mistake.
  const engine::JsonValue* pin = fields.Find("pinRoot");
  // A missing key is an error only in a declaration, so other field sets may leave it out; an
  // explicit null is an error in both.
  if (pin == nullptr && declaration) {
    context.Error("a value wall needs its pin (pinRoot)");
  } else if (pin != nullptr && pin->isNull()) {
    engine::ReadContext::Scope scope(context, "pinRoot");
    context.Error("a value wall needs its pin (pinRoot)");
  }
}

int32_t WallBase::PerCoin(float incomeValue, int32_t coinCount) {
  // The floor of 1 prevents a division by zero for callers that pass a raw count. Income 2.5 with
  // 4 coins gives 25 / 4 = 6.25, so 6 per coin and 24 in all; with 10 coins 2.5 rounds to the even
  // 2.
  const double perCoin = std::nearbyint(static_cast<double>(incomeValue) * 10.0 / std::max(coinCount, 1));
  return SaturatingInt::FromDouble(perCoin);
}

int32_t WallBase::CoinCount() const { return std::max(spawnParticleCount, 1); }

void WallBase::Start() { SetText(); }

void WallBase::SetText() {
  if (engine::render::TextLabel* text = countTextField.get()) text->text = std::to_string(value);
}

void WallBase::OnTriggerEnter(engine::Collider& other) {
  if (CollectableStack* tray = FindOnContact<CollectableStack>(other)) OnCollectableHit(*tray);
}

void WallBase::OnCollectableHit(CollectableStack& tray) {
  Player* player = Singleton::Get<Player>();
  // Other trays pass without using up the wall, because the trigger is switched off only after
  // this test.
  if (player == nullptr || player->MainCollectable.get() != &tray) return;
  if (engine::Collider* trigger = OwnTrigger(gameObject())) trigger->SetEnabled(false);
  if (instantWall) {
    tray.RemoveFromPlayerOnInteract(false, false, false, false, true, true, true);
    Burst(CoinCount(), perValue);
    return;
  }
  // Strictly greater: against a wall of 10 a tray worth 11 breaks through, while one worth 10 is
  // stopped.
  if (tray.TotalValue > value) {
    OpenPin();
    const int32_t count = CoinCount();
    const int32_t perCoin = PerCoin(KelvorCore::GenericSystems::UpgradeValues::CurrentIncomeValue(), count);
    if (Level* level = Singleton::Get<Level>()) {
      // The product is widened to 64 bits before multiplying, since 100000 x 50000 would already
      // overflow 32 bits; the saturating add then brings the sum back into range.
      level->SetScore(SaturatingInt::Add(level->Score(), static_cast<int64_t>(perCoin) * count));
      // The HUD shows the level's score growing through the rush.
      if (auto* ui = Singleton::Get<Managers::UIManager>()) ui->SetLevelScoreText(std::to_string(level->Score()));
    }
    Burst(count, perCoin);
    return;
  }
  tray.RemoveFromPlayerOnInteract(false, false, false, false, true, true, true);
}

void WallBase::Burst(int32_t count, int32_t perCoin) const {
  auto* spawner = KelvorCore::GenericSystems::CoinSpawner::Instance();
  // Without a spawner just the coins are missing: a beaten wall has already added its score by
  // now.
  if (spawner == nullptr) return;
  const engine::Transform* root = coinSpawnRoot.get();
  const engine::Vector3 at = root == nullptr ? transform().position() : root->position();
  spawner->SpawnCoins(at, count, perCoin, true, true, false);
}

void WallBase::OpenPin() {
  PlayFx::OpenPin();
  if (engine::Transform* pin = pinRoot.get()) {
    engine::tween::LocalRotate(*pin, engine::Vector3::zero(), 0.5f).SetEase(openEase);
  }
  // A beaten wall's number has done its job: it would swing with the door to the screen's edge
  // and, that close to the chasing camera, crowd the next wall's number.
  if (engine::render::TextLabel* text = countTextField.get()) {
    engine::tween::Scale(text->transform(), 0.0f, 0.3f).SetEase(engine::Ease::InQuad);
  }
}

}  // namespace Game::Scripts::InGame
