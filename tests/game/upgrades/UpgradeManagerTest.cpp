/*
 * Checks how upgrade copies are priced, capped, overridden by remote text, saved and restored, and
 * how upgrade assets are read from JSON. Most tests load the game scene, swap in an upgrade
 * manager holding handmade assets, act on the copies fetched by key, and read the outcome from
 * those copies and from the game manager's active save data. UpgradeValues and PublisherExtension
 * keep state outside any one manager, so the fixture resets the first around its tests, and the
 * tests that install a remote package reset the second themselves.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/PublisherExtension.h"
#include "game/upgrades/UpgradeBase.h"
#include "game/upgrades/UpgradeManager.h"
#include "game/upgrades/UpgradeManagerEventBinding.h"
#include "game/upgrades/UpgradeStart.h"
#include "game/upgrades/UpgradeValues.h"
#include "game/upgrades/UpgradeWaterGirl.h"
#include "sdk/remote/RemoteConfig.h"
#include "support/GameTestContext.h"

namespace {

using Game::GenericSystems::MonetizationSystems::PublisherExtension;
using KelvorCore::GenericSystems::UpgradeBase;
using KelvorCore::GenericSystems::UpgradeManager;
using KelvorCore::GenericSystems::UpgradeStart;
using KelvorCore::GenericSystems::UpgradeValues;
using KelvorCore::GenericSystems::UpgradeWaterGirl;
using KelvorCore::Scripts::Singleton;
using KelvorCore::Scripts::UpgradeSaveData;
using Records = std::vector<UpgradeSaveData>;

// A remote package that answers one text for the price table.
class PriceTableRemote : public sdk::RemoteConfig {
 public:
  explicit PriceTableRemote(std::string text) : _text(std::move(text)) {}
  bool IsFetched() const override { return true; }
  // Numbers and flags come back as the caller's own default, so the price text is the only remote
  // value that can change a result.
  int32_t GetInt(std::string_view, int32_t d) override { return d; }
  int64_t GetLong(std::string_view, int64_t d) override { return d; }
  float GetFloat(std::string_view, float d) override { return d; }
  bool GetBool(std::string_view, bool d) override { return d; }
  std::string GetString(std::string_view key, std::string_view d) override {
    return key == "v0_upgrade_price_data" ? _text : std::string(d);
  }

 private:
  std::string _text;
};

// The price of a level is start + level x perLevel, although the second number is stored as
// costMultiplier: 50 and 10 give 70 at level 2. The asset is returned non-const so that a test can
// set more fields before Manager() takes it as const.
template <class T = UpgradeBase>
std::shared_ptr<T> MakeUpgrade(std::string key, float start, int32_t perLevel, int32_t maxLevel = 99) {
  auto upgrade = std::make_shared<T>();
  upgrade->upgradeKeyName = std::move(key);
  upgrade->startCost = start;
  upgrade->costMultiplier = perLevel;
  upgrade->maxReachableLevel = maxLevel;
  return upgrade;
}

// The game scene (game manager and its record) with an upgrade manager beside it.
class UpgradeManagerTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // Not owned: the component belongs to its game object. Null until Manager() has run.
  UpgradeManager* manager = nullptr;

  void SetUp() override {
    UpgradeValues::ResetForTests();
    context.LoadScene();
  }
  // Handlers subscribed to UpgradeValues can capture locals of a test body, as the water girl
  // counter does, and those are gone once the body returns.
  void TearDown() override { UpgradeValues::ResetForTests(); }

  // Replaces the game scene's upgrade manager with one holding these assets, initialized by the
  // registry and held by the game manager as the scene's own would be.
  UpgradeManager& Manager(std::vector<std::shared_ptr<const UpgradeBase>> assets) {
    // Destroyed at once instead of at the end of a frame, so that the old manager is gone before
    // its replacement is created.
    if (UpgradeManager* shipped = Singleton::Get<UpgradeManager>()) engine::DestroyImmediate(shipped->gameObject());
    Singleton::Remove<UpgradeManager>();
    engine::GameObject& object = engine::GameObject::Create("Upgrades");
    // The list has to be in place before the Get below, since that call initializes the manager
    // and the copies are made from these assets.
    object.AddComponent<UpgradeManager>().SetAllUpgradesList(std::move(assets));
    manager = Singleton::Get<UpgradeManager>();
    context.gameManager()->SetUpgradeManager(manager);
    return *manager;
  }
  // A reference to the live list, so tests can seed records through it as well as compare them.
  Records& Saved() { return context.gameManager()->GetActiveSaveData().allUpgradeSaveDataList; }
};

TEST_F(UpgradeManagerTest, PricesGrowLinearlyUpToTheHighestLevel) {
  UpgradeBase& upgrade = *Manager({MakeUpgrade("speed", 50, 10, 3)}).GetUpgradeClone("speed");
  int starts = 0, ends = 0;
  std::vector<std::string> texts;
  upgrade.OnUpgradedStart.Subscribe([&] { ++starts; });
  upgrade.OnUpgradedEnd.Subscribe([&] { ++ends; });
  upgrade.OnUpgradeTextChanged.Subscribe([&](const std::string& t) { texts.push_back(t); });
  upgrade.upgradeText = "Speed";

  // CurrentCost is worked out on request. This first call gives the price at level 0, which is 50.
  upgrade.CalculateCost();
  std::vector<float> prices{upgrade.CurrentCost};
  // Four purchases against a cap of 3: the levels 1, 2 and 3 cost 60, 70 and 80. The fourth is
  // refused, so the price stays at 80 and neither the events nor the record move.
  for (int i = 0; i < 4; ++i) {
    upgrade.OnUpgraded();
    prices.push_back(upgrade.CurrentCost);
  }
  EXPECT_EQ(prices, (std::vector<float>{50, 60, 70, 80, 80}));
  EXPECT_EQ(upgrade.CurrentUpgradeLevel(), 3);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(ends, 3);
  // Three texts for three accepted purchases; assigning upgradeText above sends nothing by itself.
  EXPECT_EQ(texts, (std::vector<std::string>{"Speed", "Speed", "Speed"}));
  // A record holds the key, the level and the number of purchases.
  EXPECT_EQ(Saved(), (Records{{"speed", 3, 3}}));
}

TEST_F(UpgradeManagerTest, TheGlobalMultiplierScalesThePriceAndTheIntegerPriceRoundsHalfToEven) {
  auto asset = MakeUpgrade("income", 50, 10);
  asset->hasGlobalMultiplier = true;
  asset->GlobalMultiplier = 1.5f;
  UpgradeBase& upgrade = *Manager({asset}).GetUpgradeClone("income");
  // Setting the level does not replace the price calculation, which follows as its own call: (50 +
  // 1 x 10) x 1.5 = 90.
  upgrade.SetUpgradeLevel(1);
  upgrade.CalculateCost();
  EXPECT_FLOAT_EQ(upgrade.CurrentCost, 90.0f);
  upgrade.GlobalMultiplier = 1.25f;  // 60 x 1.25 = 75; 50 x 1.25 = 62.5
  upgrade.SetUpgradeLevel(0);
  upgrade.CalculateCost();
  // 62.5 lies halfway, and the even neighbour is 62; rounding half up would give 63.
  EXPECT_EQ(upgrade.CurrentCostInt(), 62);
  // The multiplier keeps its 1.25 but no longer counts once the flag is off, so the price is the
  // plain 50.
  upgrade.hasGlobalMultiplier = false;
  upgrade.CalculateCost();
  EXPECT_EQ(upgrade.CurrentCostInt(), 50);
}

TEST_F(UpgradeManagerTest, RemotePriceTextOverridesTheCopiesByItsRules) {
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, std::pair<int, int>>> overrides;
  };
  // Entries are split at slashes and fields at commas. The first entry for a key wins; an entry
  // with too few or too many fields, a non-number or a number beyond 32 bits is dropped whole.
  // Spaces are trimmed, empty entries skipped and negative numbers kept. The expected pairs stand
  // in key order, not text order.
  const Case cases[] = {
      {"upgrade_speed,100,25/upgrade_capacity,250,50", {{"upgrade_capacity", {250, 50}}, {"upgrade_speed", {100, 25}}}},
      {"a,10,5/a,20,7", {{"a", {10, 5}}}},
      {"b,1/c,1,2,3/d,x,2/e,3,99999999999", {}},
      {" / /a, 7 ,-2//", {{"a", {7, -2}}}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PriceTableRemote remote(c.text);
    PublisherExtension::ResetForTests();
    PublisherExtension::SetRemoteConfigForTests(&remote);
    // Built without Manager(), because parsing needs no assets. Each case gets a fresh manager, so
    // no entry carries over from the one before.
    engine::GameObject& object = engine::GameObject::Create("Upgrades");
    UpgradeManager& upgrades = object.AddComponent<UpgradeManager>();
    upgrades.SetRemoteData();
    std::vector<std::pair<std::string, std::pair<int, int>>> found;
    for (const auto& [key, start] : upgrades.UpgradeOverrideStartPriceData()) {
      // at() throws for a missing key, so each start price must come with a price per level.
      found.push_back({key, {start, upgrades.UpgradeOverrideCostPerLevelPriceData().at(key)}});
    }
    EXPECT_EQ(found, c.overrides);
    engine::DestroyImmediate(object);
  }
  PublisherExtension::ResetForTests();
}

TEST_F(UpgradeManagerTest, OverriddenPricesChangeTheCopiesNeverTheAssets) {
  PriceTableRemote remote("upgrade_speed,100,25/unknown,1,1");
  PublisherExtension::ResetForTests();
  // Has to happen before Manager(), which triggers the initialization that applies the prices to
  // the copies. Only the address is passed, so the remote must outlive its use.
  PublisherExtension::SetRemoteConfigForTests(&remote);
  auto speed = MakeUpgrade("upgrade_speed", 10, 1);
  auto other = MakeUpgrade("upgrade_other", 10, 1);
  UpgradeManager& upgrades = Manager({speed, other});
  UpgradeBase& copy = *upgrades.GetUpgradeClone("upgrade_speed");
  copy.SetUpgradeLevel(2);
  copy.CalculateCost();
  // 100 + 2 x 25 = 150, from the remote numbers; the asset's own 10 and 1 would give 12. The entry
  // for the unknown key matches no asset and has no effect.
  EXPECT_FLOAT_EQ(copy.CurrentCost, 150.0f);
  EXPECT_FLOAT_EQ(speed->startCost, 10.0f);
  EXPECT_EQ(speed->costMultiplier, 1);
  EXPECT_EQ(upgrades.GetUpgradeClone("upgrade_other")->costMultiplier, 1);
  EXPECT_EQ(copy.GetClone(), &copy);
  PublisherExtension::ResetForTests();
}

TEST_F(UpgradeManagerTest, RestoringKeepsALevelAboveTheCapButPricesAtTheCap) {
  UpgradeManager& upgrades = Manager({MakeUpgrade("capped", 100, 10, 5), MakeUpgrade("fresh", 1, 1)});
  Saved() = {{"capped", 7, 9}};
  upgrades.LoadAllUpgrades(Saved());
  UpgradeBase& capped = *upgrades.GetUpgradeClone("capped");
  // The raw container keeps the saved 7, while CurrentUpgradeLevel() limits it to 5, so the price
  // is 100 + 5 x 10 = 150.
  EXPECT_EQ(capped.UpgradeLevelContainer, 7);
  EXPECT_EQ(capped.CurrentUpgradeLevel(), 5);
  capped.CalculateCost();
  EXPECT_FLOAT_EQ(capped.CurrentCost, 150.0f);
  // A copy with no record gets one, with its level and no purchases.
  EXPECT_EQ(Saved(), (Records{{"capped", 7, 9}, {"fresh", 0, 0}}));
  // At the cap already: a purchase changes nothing.
  capped.OnUpgraded();
  EXPECT_EQ(Saved(), (Records{{"capped", 7, 9}, {"fresh", 0, 0}}));
}

TEST_F(UpgradeManagerTest, ConsumablesAndSessionUpgradesGoBackToZeroInTheRecordOnly) {
  auto girl = MakeUpgrade<UpgradeWaterGirl>("water_girl", 20, 5);
  girl->isResettable = true;
  auto session = MakeUpgrade("session", 1, 1);
  session->isTemporaryForSession = true;
  UpgradeManager& upgrades = Manager({girl, session});
  int girls = 0;
  UpgradeValues::OnWaterGirlPurchased.Subscribe([&] { ++girls; });

  UpgradeBase& girlCopy = *upgrades.GetUpgradeClone("water_girl");
  girlCopy.OnUpgraded();
  EXPECT_EQ(girls, 1);
  EXPECT_EQ(girlCopy.CurrentUpgradeLevel(), 1);
  // The copy stands at level 1 but its record says 0, with the purchase still counted. The session
  // upgrade has no record yet, as nothing was bought or loaded for it.
  EXPECT_EQ(Saved(), (Records{{"water_girl", 0, 1}}));

  Saved().push_back({"session", 4, 2});
  // Loading reads the records and also changes them: the session copy takes level 4, then its
  // record drops to 0 and keeps its 2 purchases.
  upgrades.LoadAllUpgrades(Saved());
  EXPECT_EQ(upgrades.GetUpgradeClone("session")->CurrentUpgradeLevel(), 4);
  EXPECT_EQ(Saved().back(), (UpgradeSaveData{"session", 0, 2}));
  // Loading applied the water girl's saved 0, so the copy falls back from 1.
  EXPECT_EQ(upgrades.GetUpgradeClone("water_girl")->CurrentUpgradeLevel(), 0);
}

TEST_F(UpgradeManagerTest, SavedLevelsComeBackAtEachLevelLoadThroughTheBinder) {
  auto income = MakeUpgrade<UpgradeStart>("upgrade_income", 150, 50);
  // From value 1 at level 0 to value 11 at level 10, so within that range the value is the level
  // plus 1.
  income->valueCurve = engine::AnimationCurve::Linear(0, 1, 10, 11);
  UpgradeManager& upgrades = Manager({income});
  Game::Scripts::Managers::GameManager& gameManager = *context.gameManager();
  gameManager.SetUpgradeManager(&upgrades);
  // The binder is a temporary that ends with this statement; what it binds keeps working without
  // it.
  Game::Scripts::Managers::UpgradeManagerEventBinding().Bind(gameManager);
  int activations = 0;
  upgrades.OnActivateUpgrades.Subscribe([&](engine::Object&, const auto&) { ++activations; });

  // Seeded after the manager was set up, so the level 3 can only arrive through the level load
  // below.
  Saved() = {{"upgrade_income", 3, 3}};
  context.levelManager()->LoadLevel(0);
  context.Step();
  auto* copy = dynamic_cast<UpgradeStart*>(upgrades.GetUpgradeClone("upgrade_income"));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->CurrentUpgradeLevel(), 3);
  EXPECT_FLOAT_EQ(copy->Value(), 4.0f);
  // Past the curve's last key the last value holds.
  copy->SetUpgradeLevel(30);
  // Setting the level is followed by this call to bring Value() up to date. Level 30 is under the
  // default cap of 99 but past the curve's end at 10.
  copy->ApplyUpgradeFromSave();
  EXPECT_FLOAT_EQ(copy->Value(), 11.0f);
  EXPECT_EQ(activations, 1);
}

TEST(UpgradeWithoutGameManagerTest, APurchaseOnlyRaisesItsNotifications) {
  kvtest::GameTestContext context;
  UpgradeBase upgrade;
  upgrade.upgradeKeyName = "alone";
  int notifications = 0;
  upgrade.OnUpgradedStart.Subscribe([&] { ++notifications; });
  upgrade.OnUpgradedEnd.Subscribe([&] { ++notifications; });
  upgrade.OnUpgraded();
  EXPECT_EQ(notifications, 2);
  // No scene was loaded, so there is no game manager and the level stays at 0 although both events
  // were raised.
  EXPECT_EQ(upgrade.UpgradeLevelContainer, 0);
  EXPECT_EQ(upgrade.GetClone(), nullptr);
}

TEST(UpgradeAssetTest, AssetFilesNameTheirClassAndEveryFieldIsChecked) {
  kvtest::GameTestContext context;
  engine::DataResult<std::shared_ptr<const UpgradeBase>> income =
      UpgradeBase::Load(engine::AssetRef<UpgradeBase>(context.assets(), "upgrades/upgrade_income.json"));
  ASSERT_TRUE(income) << income.ErrorText();
  // The cast succeeds only if Load built the class named in the asset's type field, not a plain
  // UpgradeBase.
  auto* start = dynamic_cast<const UpgradeStart*>(income.value().get());
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->upgradeKeyName, "upgrade_income");
  EXPECT_FLOAT_EQ(start->startCost, 150.0f);

  // Two mistakes in one text, a string for a number and an unknown field. Both must appear in the
  // error, so checking may not stop at the first.
  auto bad = UpgradeBase::Parse(R"({"type": "UpgradeStart", "upgradeKeyName": "x", "startCost": "cheap", "colour": 1})",
                                "upgrades/bad.json", &context.assets());
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.ErrorText().find("upgrades/bad.json: /startCost"), std::string::npos) << bad.ErrorText();
  EXPECT_NE(bad.ErrorText().find("/colour: unknown field"), std::string::npos) << bad.ErrorText();
  EXPECT_FALSE(UpgradeBase::Parse(R"({"type": "UpgradeRocket", "upgradeKeyName": "x"})", "u.json", nullptr));
  // Fails for the missing upgradeKeyName; the class name itself is valid.
  EXPECT_FALSE(UpgradeBase::Parse(R"({"type": "UpgradeBase"})", "u.json", nullptr));
}

}  // namespace
