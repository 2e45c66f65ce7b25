/*
 * Checks the save record in its JSON form and its updates in memory. ToJson writes the record and
 * FromJson reads it back with two grades of failure: text that is not a readable JSON object gives
 * no record and fills error, while a bad value inside an object is replaced by its default and
 * listed in repaired. The last tests cover the upgrade list, whose entries are matched by key, and
 * the reset, which spares some fields.
 */
#include "game/frame/ActiveSaveData.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::UpgradeSaveData;
using KelvorCore::Scripts::ZoneSaveData;

// A failed parse is reported without ending the test, so the helper returns a default record and
// does not read an empty optional.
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
  // OldID is not among the constructor's arguments used here, so it is set separately to get a
  // value into the written text.
  data.zoneSaveDataList[0].OldID = "old";
  data.previousLevelIndexList = {4, 5, 6};
  data.hapticDisabled = true;
  data.ratingPopupShown = true;
  data.playedRandomLevelCount = 9;
  data.lastUpgradeIncomePurchasedLevelIndex = 11;
  data.incomeLevel = 2;
  data.valueLevel = 1;

  const std::string text = data.ToJson();
  // Comparing the whole string fixes the key order, which does not follow the assignments above,
  // and the escaping of the quote in the zone's ID. It also shows that untouched fields are
  // written, such as the -1 of lastUpgradeLevelPurchasedLevelIndex.
  EXPECT_EQ(text,
            R"({"levelNumber":12,"levelIndex":3,"score":-40,"isRandom":true,"highScore":7,)"
            R"("allUpgradeSaveDataList":[{"upgradeKeyName":"income","upgradeLevel":2,"upgradePurchaseCount":5}],)"
            R"("zoneSaveDataList":[{"ID":"zone\"1","OldID":"old","IsPurchased":true,"currentCost":150,"IsOpen":false}],)"
            R"("hapticDisabled":true,"soundDisabled":false,"playedRandomLevelCount":9,"ratingPopupShown":true,)"
            R"("lastUpgradeIncomePurchasedLevelIndex":11,"lastUpgradeLevelPurchasedLevelIndex":-1,)"
            R"("incomeLevel":2,"valueLevel":1})");

  ActiveSaveData back = Parse(text);
  EXPECT_TRUE(back.previousLevelIndexList.empty());
  // previousLevelIndexList is not part of the text, so it is carried over by hand; otherwise the
  // comparison of whole records would fail on that field alone.
  back.previousLevelIndexList = data.previousLevelIndexList;
  EXPECT_EQ(back, data);
}

TEST(ActiveSaveData, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
  // The text begins with a UTF-8 byte order mark, which the reader must skip.
  // previousLevelIndexList is present here but treated like an unknown key, so the list stays
  // empty on reading as well as on writing.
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
  // The same rules hold inside a nested entry: its unknown key is ignored and its absent keys take
  // their defaults.
  EXPECT_EQ(data.zoneSaveDataList[0], ZoneSaveData("a", false, 0, false));
}

TEST(ActiveSaveData, TextsThatAreNotARecordAreRefusedWithTheReason) {
  // These cases cost the whole record because the parser stops or finds no object. 1e400 lies
  // beyond the range of a double, so the parser itself refuses it, whereas an integer just outside
  // 32 bits can be read and loses only its own field in the next test. A lone 0xFF byte is not
  // valid UTF-8.
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "parse error"},
      {"\xEF\xBB\xBF", "parse error"},
      {R"({"levelNumber":1)", "parse error"},
      {"[1,2]", "the top level is not an object"},
      {R"({"score":1e400})", "number overflow"},
      {"{\"zoneSaveDataList\":[{\"ID\":\"\xff\"}]}", "parse error"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ActiveSaveData::FromJson(c.text, error).has_value()) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
  }
  std::string error;
  // Both ends of the 32-bit range are accepted. The next test uses their neighbours, one step
  // further out, as bad values.
  EXPECT_TRUE(ActiveSaveData::FromJson(R"({"score":-2147483648,"levelIndex":2147483647})", error)) << error;
}

// One value of the wrong type or range must not cost the player the whole record: that field
// keeps its default, every other field is read, and the problem is reported with its pointer.
TEST(ActiveSaveData, ABadValueFallsBackToItsDefaultAndKeepsTheRest) {
  const std::string good = R"("levelNumber":7,"levelIndex":6,"highScore":90)";
  // Each fragment is joined to the good fields to form one object. A whole number written as 100.0
  // does not count as an integer, null is reported and not taken for an absent key, and 1 does not
  // stand for true. Indices in the reported paths start at 0, so /1 is the second entry.
  const struct {
    std::string bad;
    const char* problem;
  } cases[] = {
      {R"("score":100.0)", "/score: expected a 32-bit integer"},
      {R"("score":null)", "/score: expected a 32-bit integer"},
      {R"("score":2147483648)", "/score: expected a 32-bit integer"},
      {R"("score":-2147483649)", "/score: expected a 32-bit integer"},
      {R"("score":"3")", "/score: expected a 32-bit integer"},
      {R"("isRandom":1)", "/isRandom: expected true or false"},
      {R"("allUpgradeSaveDataList":{})", "/allUpgradeSaveDataList: expected an array"},
      {R"("allUpgradeSaveDataList":[{"upgradeKeyName":"a","upgradeLevel":2},{"upgradeKeyName":"b","upgradeLevel":true}])",
       "/allUpgradeSaveDataList/1/upgradeLevel: expected a 32-bit integer"},
      {R"("allUpgradeSaveDataList":[{"upgradeKeyName":"a","upgradeLevel":2},3])", "/allUpgradeSaveDataList/1: expected an object"},
      {R"("zoneSaveDataList":[3])", "/zoneSaveDataList/0: expected an object"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    std::string error;
    std::vector<std::string> repaired;
    const std::optional<ActiveSaveData> data = ActiveSaveData::FromJson("{" + good + "," + c.bad + "}", error, &repaired);
    ASSERT_TRUE(data.has_value()) << error;
    EXPECT_EQ(data->levelNumber, 7);
    EXPECT_EQ(data->levelIndex, 6);
    EXPECT_EQ(data->highScore, 90);
    EXPECT_EQ(data->score, 0);
    EXPECT_FALSE(data->isRandom);
    // Exactly one problem is expected, so a single bad value must not set off further reports for
    // the fields around it.
    EXPECT_EQ(repaired, std::vector<std::string>{c.problem});
  }
  // The good entries of a list stay, a bad value inside an entry falls back alone.
  std::string error;
  std::vector<std::string> repaired;
  const auto data = ActiveSaveData::FromJson(
      R"({"allUpgradeSaveDataList":[{"upgradeKeyName":"a","upgradeLevel":2},7,{"upgradeKeyName":"b","upgradeLevel":1.5,"upgradePurchaseCount":3}]})",
      error, &repaired);
  ASSERT_TRUE(data.has_value());
  // The bare 7 is dropped, not replaced by an empty entry, so "b" moves from third place in the
  // text to index 1. Its 1.5 becomes 0 while its purchase count of 3 survives. The 7 and the 1.5
  // make the two reports.
  ASSERT_EQ(data->allUpgradeSaveDataList.size(), 2u);
  EXPECT_EQ(data->allUpgradeSaveDataList[0].upgradeLevel, 2);
  EXPECT_EQ(data->allUpgradeSaveDataList[1].upgradeKeyName, "b");
  EXPECT_EQ(data->allUpgradeSaveDataList[1].upgradeLevel, 0);
  EXPECT_EQ(data->allUpgradeSaveDataList[1].upgradePurchaseCount, 3);
  EXPECT_EQ(repaired.size(), 2u);
}

TEST(ActiveSaveData, SetUpgradeReplacesAnEntryByKeyAndMovesItToTheEnd) {
  ActiveSaveData data;
  data.SetAllUpgrades({{"income", 1, 1}, {"value", 1, 1}, {"speed", 0, 0}});
  // The old "income" entry is removed and the new one appended, giving value, speed, income.
  // "magnet" matches no key and is simply added after them.
  data.SetUpgrade({"income", 2, 3});
  data.SetUpgrade({"magnet", 1, 1});
  const std::vector<UpgradeSaveData> expected = {{"value", 1, 1}, {"speed", 0, 0}, {"income", 2, 3}, {"magnet", 1, 1}};
  EXPECT_EQ(data.allUpgradeSaveDataList, expected);

  // Its own list, handed back: each entry in turn moves to the end, so the order stays.
  data.SetAllUpgrades(data.allUpgradeSaveDataList);
  // The argument was the very list being changed, so the call must not lose or skip entries while
  // they move. Four moves to the end bring four entries round to the order they started in.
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
  // Starting from a fresh record means that a field not copied below has to be back at its
  // default, including -1 for the two purchase indices and an empty upgrade list.
  ActiveSaveData expected;
  expected.zoneSaveDataList = data.zoneSaveDataList;
  expected.previousLevelIndexList = {1, 2};
  expected.hapticDisabled = true;
  expected.soundDisabled = true;
  EXPECT_EQ(data, expected);
}
