/*
 * Checks the builder for event parameters, which sorts each value by type into one of three maps
 * and holds at most four per map. A value set on a full map is dropped with a logged error.
 * ConvertToParams then joins the maps into one ordered list for the analytics package.
 */
#include "game/monetization/KelvorParams.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using Game::GenericSystems::MonetizationSystems::KelvorParams;
using Entry = sdk::EventParams::Entry;

// The text speaks of string values, but the integer and double maps log the same message.
constexpr const char* kLimitError = "You cannot set more than 4 string values for event parameters.";

}  // namespace

TEST(KelvorParams, EachKindTakesFourValuesAndDropsTheFifthWithOneError) {
  const struct {
    const char* kind;
    void (*fill)(KelvorParams&, int index);
    size_t (*count)(const KelvorParams&);
  } kinds[] = {
      {"string", [](KelvorParams& p, int i) { p.Set("s" + std::to_string(i), "v"); },
       [](const KelvorParams& p) { return p.stringVals.size(); }},
      {"int", [](KelvorParams& p, int i) { p.Set("i" + std::to_string(i), int32_t{i}); },
       [](const KelvorParams& p) { return p.intVals.size(); }},
      {"double", [](KelvorParams& p, int i) { p.Set("d" + std::to_string(i), 0.5 * i); },
       [](const KelvorParams& p) { return p.doubleVals.size(); }},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    KelvorParams params = KelvorParams::New();
    // A fresh capture for each kind keeps the error of the previous kind out of the count.
    LogCapture capture;
    for (int i = 0; i < 4; ++i) kind.fill(params, i);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    kind.fill(params, 4);
    EXPECT_EQ(kind.count(params), 4u);
    EXPECT_EQ(capture.Messages(LogLevel::Error), std::vector<std::string>{kLimitError});
  }
}

TEST(KelvorParams, AFullKindDoesNotEvenUpdateANameItHolds) {
  KelvorParams params;
  params.Set("name", "first").Set("name", "second");
  EXPECT_EQ(params.stringVals.at("name"), "second") << "below the limit a name is updated";
  params.Set("b", "x").Set("c", "x").Set("d", "x");
  LogCapture capture;
  // The map now holds name, b, c and d. The limit is applied before the name is looked up, so even
  // replacing a held value is refused.
  params.Set("name", "third");
  EXPECT_EQ(params.stringVals.at("name"), "second");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, kLimitError));
  // The other kinds still have room.
  params.Set("level", int32_t{3});
  EXPECT_EQ(params.intVals.size(), 1u);
}

TEST(KelvorParams, ConvertsIntegersThenDoublesThenStrings) {
  // The values are set as string, double, integer, so the expected order can only come from the
  // conversion, not from the order of the calls.
  const sdk::EventParams converted =
      KelvorParams::New().Set("upgrade_name", "income").Set("ratio", 1.5).Set("new_upgrade_level", int32_t{2}).ConvertToParams();
  const std::vector<Entry> expected = {
      {"new_upgrade_level", int32_t{2}}, {"ratio", 1.5}, {"upgrade_name", std::string("income")}};
  EXPECT_EQ(converted.Entries(), expected);
  EXPECT_TRUE(KelvorParams::New().ConvertToParams().empty());
}
