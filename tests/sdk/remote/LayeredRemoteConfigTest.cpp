/*
 * Checks how LayeredRemoteConfig merges JSON layers, answers typed reads and reports bad input.
 * Layers come from files given to the constructor or from text given to AddLayer, and later ones
 * win key by key. A getter falls back to the caller's default when the key is absent, has the
 * wrong type or is not fetched yet. The tests therefore read with telling defaults and compare the
 * captured log. Where messages from loading matter, the LogCapture is created before the config.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "sdk/TempFolder.h"
#include "sdk/remote/LayeredRemoteConfig.h"

using engine::LogCapture;
using engine::LogLevel;
using sdk::LayeredRemoteConfig;
using sdk::RemoteConfigSource;
using sdk::testing::TempFolder;

TEST(LayeredRemoteConfig, LaterLayersOverrideEarlierOnesKeyByKey) {
  TempFolder folder;
  // The key a is in one file, b in two and c in all three, so the answers 1, 2 and 3 name the
  // layer that won.
  folder.Write("content.json", R"({"a": 1, "b": 1, "c": 1})");
  folder.Write("data.json", R"({"b": 2, "c": 2})");
  folder.Write("explicit.json", R"({"c": 3})");
  LayeredRemoteConfig remote({{folder / "content.json"}, {folder / "data.json"}, {folder / "explicit.json"}});
  // With no delay given, the config counts as fetched from the start, without a Tick.
  EXPECT_TRUE(remote.IsFetched());
  EXPECT_EQ(remote.GetInt("a", 0), 1);
  EXPECT_EQ(remote.GetInt("b", 0), 2);
  EXPECT_EQ(remote.GetInt("c", 0), 3);
  EXPECT_EQ(remote.GetInt("unknown", 42), 42);
  EXPECT_EQ(remote.GetInt("", 5), 5);
}

TEST(LayeredRemoteConfig, EachGetterTakesOnlyItsOwnType) {
  using Expected = std::variant<int32_t, int64_t, float, bool, std::string>;
  // The cases mark the edges between the types. 7.0 is no integer although it is whole. 3000000000
  // is too large for 32 bits but fits a long, while 18446744073709551615 exceeds even that. A
  // float accepts the integer 30, but text is never parsed into a number or a bool, and a number
  // does not stand for a bool.
  struct Case {
    const char* json;  // the value stored under "k"
    Expected expected;  // what the getter of this type answers, given the default below
    bool warns;
  };
  // Defaults: int 11, long 12, float 1.5, string "def"; a bool read passes the opposite of the
  // expected answer where the stored value should win, and the answer itself where it should not.
  const std::vector<Case> cases = {
      {"7", int32_t{7}, false},
      {"-2147483648", int32_t{INT32_MIN}, false},
      {"7.5", int32_t{11}, true},
      {"7.0", int32_t{11}, true},
      {"3000000000", int32_t{11}, true},
      {"\"7\"", int32_t{11}, true},
      {"true", int32_t{11}, true},
      {"3000000000", int64_t{3000000000}, false},
      {"18446744073709551615", int64_t{12}, true},
      {"2.5", int64_t{12}, true},
      {"30", 30.0f, false},
      {"2.5", 2.5f, false},
      {"\"2.5\"", 1.5f, true},
      {"true", true, false},
      {"false", false, false},
      {"1", false, true},
      {"\"true\"", false, true},
      {"\"x\"", std::string("x"), false},
      {"\"\"", std::string(""), false},
      {"5", std::string("def"), true},
      {"null", std::string("def"), true},
      {"{\"nested\": 1}", std::string("def"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.json) + " read as type " + std::to_string(c.expected.index()));
    LogCapture capture;
    LayeredRemoteConfig remote;
    // Wraps the value into a document such as {"k": 7.5}. The layer must load even for null or a
    // nested object, as the type is judged only when the key is read.
    ASSERT_TRUE(remote.AddLayer("case", std::string(R"({"k": )") + c.json + "}"));
    // The type held by expected picks the getter: int32_t{11} leads to GetInt and int64_t{12} to
    // GetLong. The same JSON can thus be tested against several getters.
    std::visit(
        [&](const auto& want) {
          using T = std::decay_t<decltype(want)>;
          if constexpr (std::is_same_v<T, int32_t>) {
            EXPECT_EQ(remote.GetInt("k", 11), want);
          } else if constexpr (std::is_same_v<T, int64_t>) {
            EXPECT_EQ(remote.GetLong("k", 12), want);
          } else if constexpr (std::is_same_v<T, float>) {
            EXPECT_EQ(remote.GetFloat("k", 1.5f), want);
          } else if constexpr (std::is_same_v<T, bool>) {
            // For a stored true the default passed is false, so true can only come from the layer.
            // For a stored 1 the default is the expected false itself, as the value must be
            // ignored.
            EXPECT_EQ(remote.GetBool("k", c.warns ? want : !want), want);
          } else {
            EXPECT_EQ(remote.GetString("k", "def"), want);
          }
        },
        c.expected);
    // A fresh config and capture for each case make the count exact: one warning for a misread
    // value and none for a good one.
    EXPECT_EQ(capture.Count(LogLevel::Warning), c.warns ? 1u : 0u);
  }
}

TEST(LayeredRemoteConfig, AWrongTypeWarnsOncePerKeyHoweverOftenItIsRead) {
  TempFolder folder;
  folder.Write("remote_config.json", R"({"v0_rate_us": "three", "v0_enable_ads_debug": 1, "ok": 4})");
  LogCapture capture;
  LayeredRemoteConfig remote({{folder / "remote_config.json"}});
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(remote.GetInt("v0_rate_us", 1), 1);
    // A different default for the same key must be answered as passed; the earlier fallback value
    // is not remembered.
    EXPECT_EQ(remote.GetInt("v0_rate_us", 5), 5);
    EXPECT_FALSE(remote.GetBool("v0_enable_ads_debug", false));
    EXPECT_EQ(remote.GetInt("ok", 0), 4);
  }
  EXPECT_EQ(remote.GetString("v0_rate_us", "x"), "three");  // the right type for this read
  EXPECT_FALSE(remote.GetBool("v0_rate_us", false));        // another wrong type: still one warning

  const std::vector<std::string> warnings = capture.Messages(LogLevel::Warning);
  // Ten reads ask for a wrong type, three in each of the three rounds and one after the loop, yet
  // only two keys are involved. The warning names the type of the first wrong read, here the
  // integer.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "Remote config: \"v0_rate_us\" in '" + (folder / "remote_config.json").string() +
                             "' is \"three\", expected a 32-bit integer; the default is used");
  EXPECT_EQ(warnings[1], "Remote config: \"v0_enable_ads_debug\" in '" +
                             (folder / "remote_config.json").string() +
                             "' is 1, expected true or false; the default is used");
}

TEST(LayeredRemoteConfig, AMalformedFileIsNamedWithLineAndColumnAndIgnored) {
  TempFolder folder;
  folder.Write("content.json", R"({"a": 1, "b": 1})");
  // The colon after "b" is missing on the third line. Two spaces, three characters for the key and
  // one more space put the 2 at column 7, the position the error must name.
  folder.Write("data.json", "{\n  \"a\": 2,\n  \"b\" 2\n}");
  // This is valid JSON, but a list has no keys, so it gets its own message without a position.
  folder.Write("list.json", "[1, 2]");
  LogCapture capture;
  LayeredRemoteConfig remote({{folder / "content.json"}, {folder / "data.json"}, {folder / "list.json"}});
  // Nothing of the broken layer is used, not even the keys before the fault.
  EXPECT_EQ(remote.GetInt("a", 0), 1);
  EXPECT_EQ(remote.GetInt("b", 0), 1);

  const std::vector<std::string> errors = capture.Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "Remote config: '" + (folder / "data.json").string() +
                           "' line 3, column 7: malformed JSON (syntax error while parsing object separator - "
                           "unexpected number literal; expected ':'); its values are not used");
  EXPECT_EQ(errors[1], "Remote config: '" + (folder / "list.json").string() +
                           "' must hold one JSON object of key to value; its values are not used");
}

// A number beyond a double is an out-of-range error, not a syntax error: it too must leave the
// whole layer out instead of ending the process.
TEST(LayeredRemoteConfig, ANumberBeyondADoubleLeavesTheLayerOut) {
  TempFolder folder;
  folder.Write("content.json", R"({"a": 1, "b": 1})");
  folder.Write("override.json", R"({"a": 2, "b": 1e400})");
  LogCapture capture;
  LayeredRemoteConfig remote({{folder / "content.json"}, {folder / "override.json"}});
  // Had the keys before the bad number been kept, this would be 2. The largest double is about
  // 1.8e308, so 1e400 cannot be stored.
  EXPECT_EQ(remote.GetInt("a", 0), 1);
  EXPECT_EQ(capture.Messages(LogLevel::Error),
            std::vector<std::string>{"Remote config: '" + (folder / "override.json").string() +
                                     "': number overflow parsing '1e400'; its values are not used"});
}

TEST(LayeredRemoteConfig, PositionsOfMalformedTextCountFromOne) {
  struct Case {
    std::string text;
    std::string position;
  };
  const std::vector<Case> cases = {
      {"", "line 1, column 1"},
      {"{\"a\": tru}", "line 1, column 10"},
      {"{\"a\": 1,\n\n", "line 3, column 1"},
  };
  for (const Case& c : cases) {
    LogCapture capture;
    LayeredRemoteConfig remote;
    // A bad layer is refused with false, which lets the caller notice it without reading the log.
    EXPECT_FALSE(remote.AddLayer("layer", c.text));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Remote config: 'layer' " + c.position + ": malformed JSON"))
        << c.text << " -> " << (capture.Entries().empty() ? "" : capture.Entries().back().message);
  }
}

TEST(LayeredRemoteConfig, OnlyAMissingRequiredFileIsAnError) {
  TempFolder folder;
  LogCapture capture;
  // The flag beside the path says whether the file is required. Both files are absent, but only
  // the one marked true may be reported.
  LayeredRemoteConfig remote({{folder / "optional.json", false}, {folder / "named.json", true}});
  EXPECT_EQ(remote.GetFloat("x", 2.0f), 2.0f);
  const std::vector<std::string> errors = capture.Messages(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Remote config: '" + (folder / "named.json").string() +
                           "' does not exist; its values are not used");
}

TEST(LayeredRemoteConfig, ReadsBeforeTheFetchAnswerTheDefault) {
  LayeredRemoteConfig remote({}, 0.5f);
  // The layer is accepted before the fetch, but its values stay hidden until then.
  ASSERT_TRUE(remote.AddLayer("layer", R"({"v0_rate_us": 3, "wrong": "x"})"));
  LogCapture capture;
  EXPECT_FALSE(remote.IsFetched());
  EXPECT_EQ(remote.GetInt("v0_rate_us", 1), 1);
  EXPECT_EQ(remote.GetInt("wrong", 1), 1);
  // 0.3 s is short of the 0.5 s delay, and the second tick brings the total to 0.6 s.
  remote.Tick(0.3f);
  EXPECT_FALSE(remote.IsFetched());
  remote.Tick(0.3f);
  EXPECT_TRUE(remote.IsFetched());
  EXPECT_EQ(remote.GetInt("v0_rate_us", 1), 3);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);  // nothing was misread before the fetch
}

TEST(LayeredRemoteConfig, TheShippedFileHoldsEveryTypedKeyAtItsDefault) {
  // The shipped file lies in the source tree, which the test can find only through this variable.
  const char* source = std::getenv("KV_SOURCE_DIR");
  ASSERT_NE(source, nullptr) << "run through ctest, or set KV_SOURCE_DIR to the repository";
  LogCapture capture;
  // The file is marked as required, so a missing one shows up in the error count at the end as
  // well as in the reads.
  LayeredRemoteConfig remote({{std::filesystem::path(source) / "content/remote_config.json", true}});
  // Read with defaults unlike the shipped values, so each value must come from the file.
  struct IntKey {
    const char* key;
    int32_t value;
  };
  for (const IntKey& k : std::vector<IntKey>{{"v0_rate_us", 1}, {"v0_start_all_inter_ads_level_number", 2}}) {
    EXPECT_EQ(remote.GetInt(k.key, -99), k.value) << k.key;
  }
  struct BoolKey {
    const char* key;
    bool value;
  };
  for (const BoolKey& k : std::vector<BoolKey>{{"v0_enable_inter_ad_on_next_level_button_clicked", true},
                                               {"v0_enable_inter_ad_on_level_completed", true},
                                               {"v0_enable_com_manager", true},
                                               {"v0_enable_ads_debug", false},
                                               {"mt_enable_inter_ad_trigger_instant_play", false},
                                               {"mt_enable_inter_ad_on_ad_trigger_point", false},
                                               {"mt_enable_ad_trigger_points", false}}) {
    // The default is the opposite of the shipped value, so a missing key fails here instead of
    // passing by luck.
    EXPECT_EQ(remote.GetBool(k.key, !k.value), k.value) << k.key;
  }
  struct FloatKey {
    const char* key;
    float value;
  };
  for (const FloatKey& k : std::vector<FloatKey>{{"mt_inter_ad_trigger_time", 30.0f},
                                                 {"mt_delay_first_loading_duration", 1.0f},
                                                 {"mt_delay_ads_init_duration", 1.0f},
                                                 {"mt_inter_ad_trigger_instant_play_threshold", 90.0f}}) {
    EXPECT_EQ(remote.GetFloat(k.key, -99.0f), k.value) << k.key;
  }
  EXPECT_EQ(remote.GetString("v0_upgrade_price_data", "not shipped"), "");
  // A value of the wrong type would have left a warning, so zero also confirms that every key read
  // above is stored with a type its getter accepts.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 0u);
  EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}
