/*
 * Follows coins from the pool through a burst to the money counter and back, checking pool sizes
 * and score on the way. SpawnCoins takes coins out of the pool and places them under the spawner;
 * on arrival each adds its amount to the score and goes back to the pool inactive. SetUp has to
 * respect an order: the pool's list is filled before the first Singleton lookup, and the spawner
 * is activated after its counter and data are set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/coins/Coin.h"
#include "game/coins/CoinSpawner.h"
#include "game/coins/PoolManager.h"
#include "game/frame/DesignerValue.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::GenericSystems::Coin;
using KelvorCore::GenericSystems::CoinSpawner;
using KelvorCore::GenericSystems::CoinSpawnerData;
using KelvorCore::GenericSystems::IPoolable;
using KelvorCore::GenericSystems::PoolManager;
using KelvorCore::GenericSystems::PoolObject;
using KelvorCore::Scripts::ScoreManager;
using KelvorCore::Scripts::Singleton;

// A pool of 3 coins, a full-screen spawner on the canvas and the money counter at the top right.
class CoinSpawnerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // Members are initialised in declaration order, so the context exists before this line creates
  // an object.
  ScoreManager& score = engine::GameObject::Create("Score").AddComponent<ScoreManager>();
  PoolManager* pool = nullptr;
  CoinSpawner* spawner = nullptr;
  engine::Transform* counter = nullptr;

  void SetUp() override {
    engine::GameObject& poolObject = engine::GameObject::Create("Pool");
    PoolObject coins;
    coins.objectTemplate = context.Prefab<IPoolable>("coins/Coin.json");
    coins.poolSize = 3;
    poolObject.AddComponent<PoolManager>().poolObjectList.push_back(coins);
    pool = Singleton::Get<PoolManager>();

    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& overlay = engine::GameObject::Create("Coins", &canvas.transform());
    // Kept inactive until coinText and coinSpawnerData are assigned; the instance is fetched only
    // after activation.
    overlay.SetActive(false);
    overlay.AddComponent<engine::ui::RectTransform>().SetStretch();
    engine::GameObject& money = engine::GameObject::Create("Money", &canvas.transform());
    auto& moneyRect = money.AddComponent<engine::ui::RectTransform>();
    // Both anchors sit in the top right corner, so the negative offsets move the counter inwards:
    // 140 to the left and 120 down.
    moneyRect.anchorMin = moneyRect.anchorMax = {1, 1};
    moneyRect.anchoredPosition = {-140, -120};
    counter = &money.transform();
    auto& coinSpawner = overlay.AddComponent<CoinSpawner>();
    coinSpawner.coinText = counter;
    coinSpawner.coinSpawnerData = engine::AssetRef<CoinSpawnerData>(context.assets(), "coins/CoinSpawnerData.json");
    overlay.SetActive(true);
    spawner = CoinSpawner::Instance();
  }

  size_t Active() const { return pool->poolObjectList[0].ActiveObjects().size(); }
  size_t Inactive() const { return pool->poolObjectList[0].InactiveObjects().size(); }
};

TEST_F(CoinSpawnerTest, ABurstBeyondThePoolGrowsItByTenAndEveryCoinComesBack) {
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->CoinSprite(), "coin_star");
  EXPECT_EQ(Inactive(), 3u);
  // A request that finds the pool empty adds ten copies. That happens when 3, 13 and 23 coins are
  // out, so 33 exist and 33 - 25 = 8 stay behind. The score grows by 25 x 2 = 50.
  spawner->SpawnCoins({0, 0, 0}, 25, 2, false, false, false);
  EXPECT_EQ(Active(), 25u);
  EXPECT_EQ(Inactive(), 8u);  // 3 + 10 + 10 + 10 made
  context.StepSeconds(0.6f);
  EXPECT_EQ(Active(), 0u);
  EXPECT_EQ(Inactive(), 33u);
  EXPECT_EQ(score.GameScore(), 50);
  // Given back under the pool, inactive, at the scale they were made with.
  for (const auto& coin : pool->poolObjectList[0].InactiveObjects()) {
    EXPECT_EQ(coin->transform().parent(), &pool->transform());
    EXPECT_FALSE(coin->gameObject().activeSelf());
    EXPECT_EQ(coin->transform().localScale(), engine::Vector3(1, 1, 1));
  }
}

TEST_F(CoinSpawnerTest, WithoutGravityCoinsFlyStraightToTheCounterInHalfASecond) {
  // An amount of -1 ends up as a worth of 1 for each coin, so two coins pay 2. Zero is not treated
  // this way: a later test shows that it pays nothing.
  spawner->SpawnCoins({0, 0, 0}, 2, -1, false, false, false);
  auto* coin = dynamic_cast<Coin*>(pool->poolObjectList[0].ActiveObjects()[0].get());
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->AddAmount(), 1);
  EXPECT_EQ(coin->transform().parent(), &spawner->transform());
  // 1/60 s frames: the timer passes 1 at the 30th frame (give or take the float sum).
  context.Step(29);
  EXPECT_EQ(score.GameScore(), 0);
  const engine::Vector2 counterOnScreen =
      counter->gameObject().GetComponent<engine::ui::RectTransform>()->screenPivot();
  const engine::Vector2 coinOnScreen = coin->gameObject().GetComponent<engine::ui::RectTransform>()->screenPivot();
  // The coin is about one frame short of landing here, so the tolerance has to leave room for the
  // distance covered in that last frame.
  EXPECT_NEAR(coinOnScreen.x, counterOnScreen.x, 40.0f);
  EXPECT_NEAR(coinOnScreen.y, counterOnScreen.y, 40.0f);
  context.Step(2);
  EXPECT_EQ(score.GameScore(), 2);
}

TEST_F(CoinSpawnerTest, WithGravityTheMoneyArrivesCoinByCoin) {
  spawner->SpawnCoins({0, 0, 0}, 10, 3, true, true, false);
  std::vector<int> seen;
  for (int frame = 0; frame < 60; ++frame) {
    context.Step();
    // Keeps a score only when it changes. A burst that paid all at once would leave just 0 and 30,
    // so more than three entries prove separate landings, and multiples of 3 show that coins pay
    // their whole amount.
    if (seen.empty() || seen.back() != score.GameScore()) seen.push_back(score.GameScore());
  }
  EXPECT_EQ(score.GameScore(), 30);
  EXPECT_GT(seen.size(), 3u) << "the coins land over several frames";
  for (int value : seen) EXPECT_EQ(value % 3, 0);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(CoinSpawnerTest, ACoinWorthNothingAddsNothingAndAReusedCoinFliesAgain) {
  spawner->SpawnCoins({0, 0, 0}, 3, 0, false, false, false);
  context.StepSeconds(0.6f);
  EXPECT_EQ(score.GameScore(), 0);
  // The pool holds three coins, so this burst must use the same three again. Coins that kept their
  // finished state would not pay 3 x 4 = 12, and three inactive coins at the end show that the
  // pool did not grow.
  spawner->SpawnCoins({0, 0, 0}, 3, 4, false, true, false);
  context.StepSeconds(1.0f);
  EXPECT_EQ(score.GameScore(), 12);
  EXPECT_EQ(Inactive(), 3u);
}

TEST_F(CoinSpawnerTest, OnlyTheFirstPoolOfATypeIsUsedAndUnknownTypesAreRefused) {
  PoolObject second;
  second.objectTemplate = context.Prefab<IPoolable>("coins/Coin.json");
  pool->poolObjectList.push_back(second);
  // Five requests exceed the first pool's three coins. It grows to serve them, and the second pool
  // with the same template is left alone.
  for (int i = 0; i < 5; ++i) pool->GetObject<Coin>();
  EXPECT_EQ(pool->poolObjectList[0].ActiveObjects().size(), 5u);
  EXPECT_TRUE(pool->poolObjectList[1].ActiveObjects().empty());
  EXPECT_THROW(pool->GetObject<CoinSpawner>(), engine::ArgumentException);
}

}  // namespace

namespace {

// A copy given back twice must not sit twice in the pool: two later requests would get the same
// coin and two bursts would fight over it.
TEST_F(CoinSpawnerTest, ACopyGivenBackTwiceIsHandedOutOnlyOnce) {
  // Takes one of the three coins out, so a correct return brings the inactive count back to 3; a
  // double entry would make it 4.
  Coin& coin = pool->GetObject<Coin>();
  pool->HideObject(coin);
  engine::LogCapture capture;
  pool->HideObject(coin);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "given back twice"));
  EXPECT_EQ(Inactive(), 3u);
  std::vector<Coin*> taken;
  for (int i = 0; i < 3; ++i) taken.push_back(&pool->GetObject<Coin>());
  // Sorting puts equal pointers next to each other, and std::unique returns the end iterator only
  // if it finds no such pair, which means three different coins.
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(std::unique(taken.begin(), taken.end()), taken.end());
}

}  // namespace

namespace {

// A designer's pool size of two billion would take all the memory there is at start-up.
TEST(PoolManagerSizeTest, AHugeDesignerPoolSizeIsHeldWithAWarning) {
  kvtest::GameTestContext context;
  // Clears what earlier tests left in DesignerValue, so the warning expected below does not depend
  // on the order of the tests.
  KelvorCore::Scripts::DesignerValue::ResetForTests();
  engine::GameObject& poolObject = engine::GameObject::Create("Pool");
  PoolObject coins;
  coins.objectTemplate = context.Prefab<IPoolable>("coins/Coin.json");
  coins.poolSize = 2000000000;
  poolObject.AddComponent<PoolManager>().poolObjectList.push_back(coins);
  // The capture starts before the lookup because Singleton::Get is what builds the pool: the size
  // is limited and the warning written during that call. The warning quotes the designer's number,
  // not the limit used in its place.
  engine::LogCapture capture;
  PoolManager* pool = Singleton::Get<PoolManager>();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->poolObjectList[0].InactiveObjects().size(), static_cast<size_t>(PoolManager::kMaxPoolSize));
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "PoolObject.poolSize is 2000000000"));
}

}  // namespace
