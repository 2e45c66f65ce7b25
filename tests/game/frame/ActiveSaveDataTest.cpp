#include "game/frame/ActiveSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::UpgradeSaveData;
using KelvorCore::Scripts::ZoneSaveData;

ActiveSaveData Parse(const std::string& text) {
  std::string error;
  std::optional<ActiveSaveData> data = ActiveSaveData::FromJson(text, error);
  EXPECT_TRUE(data.has_value()) << error;
  return data.value_or(ActiveSaveData{});
}

}  // namespace

TEST(ActiveSaveData, WritesEveryFieldInFileOrderWithNestedRecordsAndWithoutTheQueue) {
  ActiveSaveData data;
  data.levelNumber = 12;
  data.levelIndex = 3;
  data.score = -40;
  data.isRandom = true;
  data.highScore = 7;
  data.allUpgradeSaveDataList = {{"income", 2, 5}};
  data.zoneSaveDataList = {ZoneSaveData("zone\"1", true, 150, false)};
  data.zoneSaveDataList[0].OldID = "old";
  data.previousLevelIndexList = {4, 5, 6};
  data.hapticDisabled = true;
  data.ratingPopupShown = true;
  data.playedRandomLevelCount = 9;
  data.lastUpgradeIncomePurchasedLevelIndex = 11;
  data.incomeLevel = 2;
  data.valueLevel = 1;

  const std::string text = data.ToJson();
  EXPECT_EQ(text,
            R"({"levelNumber":12,"levelIndex":3,"score":-40,"isRandom":true,"highScore":7,)"
            R"("allUpgradeSaveDataList":[{"upgradeKeyName":"income","upgradeLevel":2,"upgradePurchaseCount":5}],)"
            R"("zoneSaveDataList":[{"ID":"zone\"1","OldID":"old","IsPurchased":true,"currentCost":150,"IsOpen":false}],)"
            R"("hapticDisabled":true,"soundDisabled":false,"playedRandomLevelCount":9,"ratingPopupShown":true,)"
            R"("lastUpgradeIncomePurchasedLevelIndex":11,"lastUpgradeLevelPurchasedLevelIndex":-1,)"
            R"("incomeLevel":2,"valueLevel":1})");

  ActiveSaveData back = Parse(text);
  EXPECT_TRUE(back.previousLevelIndexList.empty());
  back.previousLevelIndexList = data.previousLevelIndexList;
  EXPECT_EQ(back, data);
}

TEST(ActiveSaveData, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  const ActiveSaveData data = Parse(
      "\xEF\xBB\xBF"
      R"({"levelNumber":4,"previousLevelIndexList":[1,2],"futureField":{"x":1},)"
      R"("zoneSaveDataList":[{"ID":"a","extra":true}]})");
  EXPECT_EQ(data.levelNumber, 4);
  EXPECT_EQ(data.levelIndex, 0);
  EXPECT_EQ(data.lastUpgradeIncomePurchasedLevelIndex, -1);
  EXPECT_EQ(data.lastUpgradeLevelPurchasedLevelIndex, -1);
  EXPECT_TRUE(data.previousLevelIndexList.empty());
  ASSERT_EQ(data.zoneSaveDataList.size(), 1u);
  EXPECT_EQ(data.zoneSaveDataList[0], ZoneSaveData("a", false, 0, false));
}

TEST(ActiveSaveData, TextsThatAreNotARecordAreRefusedWithTheReason) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "parse error"},
      {"\xEF\xBB\xBF", "parse error"},
      {R"({"levelNumber":1)", "parse error"},
      {"[1,2]", "the top level is not an object"},
      {R"({"levelNumber":"3"})", "/levelNumber: expected a 32-bit integer"},
      {R"({"score":2147483648})", "/score: expected a 32-bit integer"},
      {R"({"score":-2147483649})", "/score: expected a 32-bit integer"},
      {R"({"levelIndex":1.5})", "/levelIndex: expected a 32-bit integer"},
      {R"({"isRandom":1})", "/isRandom: expected true or false"},
      {R"({"allUpgradeSaveDataList":{}})", "/allUpgradeSaveDataList: expected an array"},
      {R"({"allUpgradeSaveDataList":[{"upgradeKeyName":"a"},{"upgradeLevel":true}]})",
       "/allUpgradeSaveDataList/1/upgradeLevel: expected a 32-bit integer"},
      {R"({"zoneSaveDataList":[3]})", "/zoneSaveDataList/0: expected an object"},
      {"{\"zoneSaveDataList\":[{\"ID\":\"\xff\"}]}", "parse error"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ActiveSaveData::FromJson(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  EXPECT_TRUE(ActiveSaveData::FromJson(R"({"score":-2147483648,"levelIndex":2147483647})", error)) << error;
}

TEST(ActiveSaveData, SetUpgradeReplacesAnEntryByKeyAndMovesItToTheEnd) {
  ActiveSaveData data;
  data.SetAllUpgrades({{"income", 1, 1}, {"value", 1, 1}, {"speed", 0, 0}});
  data.SetUpgrade({"income", 2, 3});
  data.SetUpgrade({"magnet", 1, 1});
  const std::vector<UpgradeSaveData> expected = {{"value", 1, 1}, {"speed", 0, 0}, {"income", 2, 3}, {"magnet", 1, 1}};
  EXPECT_EQ(data.allUpgradeSaveDataList, expected);

  // Its own list, handed back: each entry in turn moves to the end, so the order stays.
  data.SetAllUpgrades(data.allUpgradeSaveDataList);
  EXPECT_EQ(data.allUpgradeSaveDataList, expected);
}

TEST(ActiveSaveData, ResetValuesKeepsZonesTheRecentLevelsAndTheSwitches) {
  ActiveSaveData data;
  data.levelNumber = 5;
  data.levelIndex = 2;
  data.score = 900;
  data.highScore = 30;
  data.isRandom = true;
  data.ratingPopupShown = true;
  data.lastUpgradeIncomePurchasedLevelIndex = 3;
  data.lastUpgradeLevelPurchasedLevelIndex = 4;
  data.incomeLevel = 6;
  data.valueLevel = 7;
  data.playedRandomLevelCount = 8;
  data.allUpgradeSaveDataList = {{"income", 1, 1}};
  data.zoneSaveDataList = {ZoneSaveData("z", true, 10, true)};
  data.SetPreviousLevelList({1, 2});
  data.hapticDisabled = true;
  data.soundDisabled = true;

  data.ResetValues();
  ActiveSaveData expected;
  expected.zoneSaveDataList = data.zoneSaveDataList;
  expected.previousLevelIndexList = {1, 2};
  expected.hapticDisabled = true;
  expected.soundDisabled = true;
  EXPECT_EQ(data, expected);
}
