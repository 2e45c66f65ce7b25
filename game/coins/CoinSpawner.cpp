#include "game/coins/CoinSpawner.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"
#include "game/coins/Coin.h"
#include "game/coins/PoolManager.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"

namespace KelvorCore::GenericSystems {
namespace {

engine::Vector2 ScreenSize() { return engine::Engine::Instance().GetOrAddService<engine::ui::UIService>().screenSize(); }

}  // namespace

KV_COMPONENT(CoinSpawner, "CoinSpawner", KV_FIELD(coinText), KV_FIELD(coinSpawnerData))

void CoinSpawner::Awake() {
  _instance = this;
  engine::DataResult<std::shared_ptr<const CoinSpawnerData>> data = CoinSpawnerData::Load(coinSpawnerData);
  if (!data) {
    engine::Log::Error("CoinSpawner: " + data.ErrorText(), this);
    return;
  }
  _coinSprite = data.value()->GetCoinProfile().coinSprite;
}

PoolManager* CoinSpawner::GetPoolManager() { return Scripts::Singleton::Get<PoolManager>(); }

void CoinSpawner::SpawnCoins(engine::Vector3 worldPos, int32_t coinParticleCount, int32_t overwriteValuePerCoin,
                             bool useWorldPos, bool useGravity, bool useRandom) {
  PoolManager* pool = GetPoolManager();
  if (pool == nullptr) {
    engine::Log::Error("CoinSpawner: no pool manager for the coins", this);
    return;
  }
  engine::Vector3 start = engine::Vector3::zero();
  if (useWorldPos) {
    if (engine::render::Camera* camera = engine::render::Camera::main()) {
      start = ScreenToLocal(camera->WorldToScreenPoint(worldPos));
    }
  }
  if (useRandom) {
    const engine::Vector2 r = engine::Random::insideUnitCircle();
    const engine::Vector2 size = [&] {
      if (auto* rect = GetComponent<engine::ui::RectTransform>()) return engine::Vector2(rect->rect().width, rect->rect().height);
      return ScreenSize();
    }();
    start.x += r.x * size.x;
    start.y += r.y * size.y;
  }
  const int32_t value = overwriteValuePerCoin == -1 ? 1 : overwriteValuePerCoin;
  const engine::Vector3 target = CounterLocalPosition();
  if (!_increaseScore) {
    engine::Ref<CoinSpawner> self(this);
    _increaseScore = [self](int32_t amount) {
      if (CoinSpawner* spawner = self.get()) spawner->IncreaseScore(amount);
    };
  }
  for (int32_t i = 0; i < coinParticleCount; ++i) {
    Coin& coin = pool->GetObject<Coin>();
    coin.transform().SetParent(&transform(), false);
    coin.transform().SetLocalPosition(engine::Vector3::zero());
    coin.Build(start, target, value, false, pool, useGravity, _increaseScore, _coinSprite);
  }
}

void CoinSpawner::IncreaseScore(int32_t amount) {
  // The game manager holds the registry's score manager; asking the registry also serves scenes
  // without a game manager (the sandbox).
  if (Scripts::ScoreManager* score = Scripts::Singleton::Get<Scripts::ScoreManager>()) score->IncreaseScore(amount);
}

engine::Vector3 CoinSpawner::ScreenToLocal(engine::Vector3 screen) const {
  // Canvas units, not pixels: the canvas is scaled to the screen, so pixels would land the burst
  // away from its world point on any screen but the reference one.
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
    if (std::optional<engine::Vector2> local = rect->ScreenToLocalPoint({screen.x, screen.y})) {
      return {local->x, local->y, screen.z};
    }
  }
  const engine::Vector2 size = ScreenSize();
  return {screen.x - size.x * 0.5f, screen.y - size.y * 0.5f, screen.z};
}

engine::Vector3 CoinSpawner::CounterLocalPosition() const {
  engine::Transform* counter = coinText.get();
  if (counter == nullptr) return engine::Vector3::zero();
  // A UI element's Transform position is an offset from its laid-out place, so the counter is
  // found on the screen and brought into this spawner's space.
  auto* counterRect = counter->gameObject().GetComponent<engine::ui::RectTransform>();
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (counterRect != nullptr && rect != nullptr) {
    if (std::optional<engine::Vector2> local = rect->ScreenToLocalPoint(counterRect->screenPivot())) {
      return {local->x, local->y, 0.0f};
    }
  }
  return counter->localPosition();
}

}  // namespace KelvorCore::GenericSystems
