/*
 * Checks how remote values reach the game through PublisherExtension's typed getters and through
 * Remote, which picks a getter from the type of its first argument. The first answer for a key and
 * type is kept, a value that cannot be read gives way to the caller's default, and a ranged float
 * is clamped. A counting RemoteConfig wraps real layered values, so a test can tell a cached
 * answer from a second question. The extension is reached without an object and keeps its state
 * between calls, so the fixture resets it around every test, and a test installs its remote before
 * reading from it. One test leaves the extension aside and compares the shipped JSON with the
 * defaults in the code.
 */
#include "game/monetization/PublisherExtension.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/GenericRemoteKeys.h"
#include "game/monetization/MonetizationRemoteKeys.h"
#include "game/monetization/Remote.h"
#include "game/monetization/RemoteKeys.h"
#include "sdk/Sdk.h"
#include "sdk/remote/LayeredRemoteConfig.h"

namespace {

using namespace Game::GenericSystems::MonetizationSystems;
using engine::LogCapture;
using engine::LogLevel;

// Layered remote values that count how often each key is asked, per type.
class CountingRemote : public sdk::RemoteConfig {
 public:
  explicit CountingRemote(std::string_view json = "{}") { values.AddLayer("test", json); }

  bool IsFetched() const override { return true; }
  // Counts before forwarding, so a question that ends in the default is counted too.
  int32_t GetInt(std::string_view key, int32_t d) override {
    Count("int", key);
    return values.GetInt(key, d);
  }
  int64_t GetLong(std::string_view key, int64_t d) override {
    Count("long", key);
    return values.GetLong(key, d);
  }
  float GetFloat(std::string_view key, float d) override {
    Count("float", key);
    return values.GetFloat(key, d);
  }
  bool GetBool(std::string_view key, bool d) override {
    Count("bool", key);
    return values.GetBool(key, d);
  }
  std::string GetString(std::string_view key, std::string_view d) override {
    Count("string", key);
    return values.GetString(key, d);
  }

  // Looks up with find, not with operator[], so checking a key that was not asked gives 0 without
  // adding an entry that the total would walk over.
  int Asked(const std::string& type, const std::string& key) const {
    const auto it = asked.find(type + ":" + key);
    return it == asked.end() ? 0 : it->second;
  }
  // Sums over every type and key; 0 means that none of the five getters was reached.
  int AskedAtAll() const {
    int total = 0;
    for (const auto& [key, n] : asked) total += n;
    return total;
  }

  // Public so that a test can add a layer after the extension has already read from this remote.
  sdk::LayeredRemoteConfig values;

 private:
  // The type is part of the map key, so "k" read as an int and as a float is counted apart, as
  // "int:k" and "float:k".
  void Count(const char* type, std::string_view key) { ++asked[std::string(type) + ":" + std::string(key)]; }
  std::map<std::string, int> asked;
};

// Several tests read the same keys and expect different values, so a value cached by one must not
// answer the next. The remotes are locals of the test bodies and are gone by the time TearDown
// runs.
class PublisherExtensionTest : public ::testing::Test {
 protected:
  void SetUp() override { PublisherExtension::ResetForTests(); }
  void TearDown() override { PublisherExtension::ResetForTests(); }
};

}  // namespace

TEST_F(PublisherExtensionTest, TheFirstReadOfAKeyFixesItsValueForTheRun) {
  CountingRemote remote(R"({"v0_rate_us": 3})");
  PublisherExtension::SetRemoteConfigForTests(&remote);
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_rate_us", 1), 3);
  // The new default of 5 plays no part, because 3 was fixed by the read before.
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_rate_us", 5), 3);
  remote.values.AddLayer("late", R"({"v0_rate_us": 9, "v0_start_all_inter_ads_level_number": 6})");
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_rate_us", 1), 3) << "a value that arrives later is not seen";
  // Three reads have gone by, and the remote was asked for the first alone.
  EXPECT_EQ(remote.Asked("int", "v0_rate_us"), 1);

  // A key the package does not know keeps the default of its first read.
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_unknown", 1), 1);
  // The default 1 of the first read was kept like a real value, so the 5 given here loses to it.
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_unknown", 5), 1);
  EXPECT_EQ(remote.Asked("int", "v0_unknown"), 1);
}

TEST_F(PublisherExtensionTest, EachTypeHasItsOwnCache) {
  CountingRemote remote(R"({"k": 2, "s": "text", "l": 8000000000, "b": true, "f": 0.25})");
  PublisherExtension::SetRemoteConfigForTests(&remote);
  // The second round must be answered from the caches: twelve reads in all, but six questions to
  // the remote.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 0), 2);
    // The same key as above under another type. The cached int does not serve it; the float getter
    // asks for itself and gets 2 as 2.0.
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("k", 0.0f), 2.0f);
    // Larger than 2,147,483,647, so the value arrives whole only if nothing on the way narrows it
    // to 32 bits.
    EXPECT_EQ(PublisherExtension::GetRemoteLong("l", 0), 8000000000);
    EXPECT_EQ(PublisherExtension::GetRemoteBool("b", false), true);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("f", 1.0f), 0.25f);
    EXPECT_EQ(PublisherExtension::GetRemoteString("s", "none"), "text");
  }
  for (const auto& [type, key] : std::map<std::string, std::string>{
           {"int", "k"}, {"float", "k"}, {"long", "l"}, {"bool", "b"}, {"string", "s"}}) {
    EXPECT_EQ(remote.Asked(type, key), 1) << type << " " << key;
  }
  // Checked apart because the map above is keyed by type and has room for one float key, which is
  // "k".
  EXPECT_EQ(remote.Asked("float", "f"), 1);
}

TEST_F(PublisherExtensionTest, AValueOfTheWrongTypeReadsAsTheDefaultOnceAndForAll) {
  // A text where an int is read, and a number where a bool is read.
  CountingRemote remote(R"({"v0_rate_us": "three", "v0_enable_com_manager": 1})");
  PublisherExtension::SetRemoteConfigForTests(&remote);
  LogCapture capture;
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_rate_us", 1), 1);
  EXPECT_EQ(PublisherExtension::GetRemoteInt("v0_rate_us", 4), 1);
  EXPECT_TRUE(PublisherExtension::GetRemoteBool("v0_enable_com_manager", true));
  EXPECT_TRUE(PublisherExtension::GetRemoteBool("v0_enable_com_manager", false));
  // Four reads but two warnings, one for each key: the second read of a key is answered from the
  // cache and does not look at the bad value again.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 2u);
}

TEST_F(PublisherExtensionTest, KeysWithoutTextNeverReachThePackage) {
  CountingRemote remote(R"({"": true})");
  PublisherExtension::SetRemoteConfigForTests(&remote);
  EXPECT_FALSE(PublisherExtension::GetRemoteBool(GenericRemoteKeys::EnableRewardedButtonForUpgrades,
                                                 DefaultValueKeys::EnableRewardedButtonForUpgrades));
  EXPECT_TRUE(PublisherExtension::GetRemoteBool(GenericRemoteKeys::EnablePriceButtonForUpgrades,
                                                DefaultValueKeys::EnablePriceButtonForUpgrades));
  EXPECT_FALSE(PublisherExtension::GetRemoteBool(GenericRemoteKeys::EnableNormalButtonForUpgrades,
                                                 DefaultValueKeys::EnableNormalButtonForUpgrades));
  // Nor cached: another default is answered as given.
  EXPECT_TRUE(PublisherExtension::GetRemoteBool("", true));
  EXPECT_EQ(PublisherExtension::GetRemoteString("", "d"), "d");
  // Five reads of two types have gone by, and not one reached a getter of the remote.
  EXPECT_EQ(remote.AskedAtAll(), 0);
}

TEST_F(PublisherExtensionTest, ReadsBeforeTheSdkRunsAnswerTheDefaultWithoutFixingIt) {
  // No remote is installed and no Sdk exists yet. If this answer were cached, the read at the end
  // would give 1.0 again instead of 0.5.
  EXPECT_EQ(PublisherExtension::GetRemoteFloat("mt_delay_first_loading_duration", 1.0f), 1.0f);
  engine::Engine engine;
  // The extension has to find this service by itself, since the test hands it no remote.
  sdk::Sdk& vendor = engine.EmplaceService<sdk::Sdk>();
  ASSERT_TRUE(vendor.remoteConfig().AddLayer("test", R"({"mt_delay_first_loading_duration": 0.5})"));
  EXPECT_EQ(PublisherExtension::GetRemoteFloat("mt_delay_first_loading_duration", 1.0f), 0.5f);
}

TEST_F(PublisherExtensionTest, RemoteChoosesTheGetterByTheValuesType) {
  CountingRemote remote(R"({"s": "x", "f": 1.5, "i": 4, "l": 5, "b": true})");
  PublisherExtension::SetRemoteConfigForTests(&remote);
  // The first argument lends its type alone: "anything" does not show up in the result.
  EXPECT_EQ(Remote::GetRemoteValue(std::string("anything"), "s", std::string("d")), "x");
  EXPECT_EQ(Remote::GetRemoteValue(0.0f, "f", 2.0f), 1.5f);
  EXPECT_EQ(Remote::GetRemoteValue(int32_t{0}, "i", int32_t{1}), 4);
  EXPECT_EQ(Remote::GetRemoteValue(int64_t{0}, "l", int64_t{1}), 5);
  EXPECT_EQ(remote.AskedAtAll(), 4);
  // A bool is not among the types that lead to a getter. The remote and the default both say true,
  // yet the answer is false, and the count below stays at 4.
  EXPECT_FALSE(Remote::GetRemoteValue(true, "b", true));
  // The literals are doubles, not floats, so this gives 0.0 rather than the remote's 1.5 or the
  // default 2.0.
  EXPECT_EQ(Remote::GetRemoteValue(1.0, "f", 2.0), 0.0);
  EXPECT_EQ(remote.AskedAtAll(), 4);
}

// The shipped file is what the game reads when the publisher sends nothing: it must say what the
// code's defaults say, key for key.
TEST_F(PublisherExtensionTest, TheShippedRemoteValuesAreTheDefaults) {
  const char* source = std::getenv("KV_SOURCE_DIR");
  const std::filesystem::path file = std::filesystem::path(source ? source : ".") / "content" / "remote_config.json";
  // Must exist before the file is loaded, or an error during the load would go uncounted.
  LogCapture capture;
  sdk::LayeredRemoteConfig shipped({{file, true}});
  // Stops here if the file did not load; otherwise each comparison below would fail and hide the
  // one real cause.
  ASSERT_EQ(capture.Count(LogLevel::Error), 0u) << "set KV_SOURCE_DIR to the source tree";
  using D = DefaultValueKeys;
  using R = RemoteKeys;
  using M = MonetizationRemoteKeys;
  // Defaults that no shipped value could produce, so a missing key shows.
  EXPECT_EQ(shipped.GetInt(R::StoreReviewShowLevelNumber, -99), D::StoreReviewShowLevelNumber);
  // A bool has no impossible value to use as a marker, so the opposite of the expected default is
  // passed: a missing key then reads as the wrong answer and fails.
  EXPECT_EQ(shipped.GetBool(R::EnableInterAdOnNextLevelButtonClicked, !D::EnableInterAdOnNextLevelButtonClicked),
            D::EnableInterAdOnNextLevelButtonClicked);
  EXPECT_EQ(shipped.GetBool(R::EnableInterAdOnLevelCompleted, !D::EnableInterAdOnLevelCompleted),
            D::EnableInterAdOnLevelCompleted);
  EXPECT_EQ(shipped.GetInt(R::InterAdStartLevelNumber, -99), D::InterAdStartLevelNumber);
  EXPECT_EQ(shipped.GetBool(R::EnableComManager, !D::EnableComManager), D::EnableComManager);
  EXPECT_EQ(shipped.GetString(R::OverrideUpgradePriceDataKey, "absent"), D::OverrideUpgradePriceData);
  EXPECT_EQ(shipped.GetBool(R::EnableAdsDebug, !D::EnableAdsDebug), D::EnableAdsDebug);
  EXPECT_EQ(shipped.GetFloat(M::InterAdTriggerTime, -99.0f), D::InterAdTriggerTime);
  EXPECT_EQ(shipped.GetFloat(M::DelayFirstLoadingDuration, -99.0f), D::DelayFirstLoadingDuration);
  EXPECT_EQ(shipped.GetFloat(M::DelayAdsInitDuration, -99.0f), D::DelayAdsInitDuration);
  EXPECT_EQ(shipped.GetBool(M::EnableInterAdTriggerInstantPlay, !D::EnableInterAdTriggerInstantPlay),
            D::EnableInterAdTriggerInstantPlay);
  EXPECT_EQ(shipped.GetBool(M::EnableInterAdOnAdTriggerPoint, !D::EnableInterAdOnAdTriggerPoint),
            D::EnableInterAdOnAdTriggerPoint);
  EXPECT_EQ(shipped.GetFloat(M::InterAdTriggerInstantPlayThreshold, -99.0f), D::InterAdTriggerInstantPlayThreshold);
  EXPECT_EQ(shipped.GetBool(M::EnableAdTriggerPoints, !D::EnableAdTriggerPoints), D::EnableAdTriggerPoints);
  // The capture has been running since before the load, so this covers every typed read above and
  // tells a value of the wrong type from a key that is absent.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u) << "a shipped value has the wrong type";
}

// A remote delay of 1e30 s kept the loading screen up for ever; a negative speed steers away from
// the finger. Such values are held to the range, with one warning that names the key.
TEST_F(PublisherExtensionTest, ANumberOutOfItsRangeIsClampedWithOneWarningNamingTheKey) {
  CountingRemote remote(R"({"mt_delay_first_loading_duration": 1e30, "v1_swerve_speed": -5, "ok": 2.5})");
  PublisherExtension::SetRemoteConfigForTests(&remote);
  LogCapture capture;
  EXPECT_EQ(PublisherExtension::GetRemoteFloatInRange("mt_delay_first_loading_duration", 1.0f, 0.0f, 10.0f), 10.0f);
  // Same answer as before, but without a second warning; the count below would otherwise be 3.
  EXPECT_EQ(PublisherExtension::GetRemoteFloatInRange("mt_delay_first_loading_duration", 1.0f, 0.0f, 10.0f), 10.0f);
  EXPECT_EQ(PublisherExtension::GetRemoteFloatInRange("v1_swerve_speed", 1.0f, 0.0f, 100.0f), 0.0f);
  // Lies within its range, so it passes unchanged and adds no warning.
  EXPECT_EQ(PublisherExtension::GetRemoteFloatInRange("ok", 1.0f, 0.0f, 10.0f), 2.5f);
  const std::vector<std::string> warnings = capture.Messages(LogLevel::Warning);
  // Has to stop the test on failure, because the next lines index both entries.
  ASSERT_EQ(warnings.size(), 2u);
  // The quotes are part of the text searched for, so the warning must quote the whole key.
  EXPECT_NE(warnings[0].find("\"mt_delay_first_loading_duration\""), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("\"v1_swerve_speed\""), std::string::npos) << warnings[1];
}
