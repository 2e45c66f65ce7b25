/*
 * Checks the path from JSON text to a JsonValue tree and back. ParseJson yields either a tree or a
 * list of problems, placed by line and column for bad syntax and by JSON path for a duplicate key.
 * WriteJson turns a tree into text, and several tests feed one into the other to show that key
 * order, number texts, float bits and strings survive the trip.
 */
#include "engine/data/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace engine {
namespace {

TEST(Json, SyntaxErrorsNameTheFileLineAndColumn) {
  DataResult<JsonValue> r = ParseJson("{\n  \"name\": \"Tray\",\n  \"active\": tru\n}", "prefabs/tray.json");
  ASSERT_FALSE(r.ok());
  ASSERT_EQ(r.problems().size(), 1u);
  const Diagnostic& d = r.problems()[0];
  EXPECT_EQ(d.file, "prefabs/tray.json");
  EXPECT_EQ(d.line, 3);
  // Two spaces, eight characters of key, a colon and a space put "tru" in columns 13 to 15, so the
  // parser stops at the line break in column 16.
  EXPECT_EQ(d.column, 16);  // where the parser stopped: the end of the bad literal
  // rfind with position 0 is a starts-with test: the beginning is fixed, while the parser's
  // further wording may vary.
  EXPECT_EQ(d.ToString().rfind("prefabs/tray.json: line 3, column 16: malformed JSON: syntax error", 0), 0u) << d.ToString();

  struct Case {
    const char* text;
    int line;
    int column;
  };
  // Empty input, a trailing comma, text after the document and a bad escape. In the second, the
  // comma is column 8, and the closing brace that should have been a key is column 9.
  for (const Case& c : {Case{"", 1, 1}, Case{"{\"a\": 1,}", 1, 9}, Case{"[1, 2]\n  x", 2, 3}, Case{"{\"a\": \"\\q\"}", 1, 9}}) {
    DataResult<JsonValue> bad = ParseJson(c.text, "f.json");
    ASSERT_FALSE(bad.ok()) << c.text;
    EXPECT_EQ(bad.problems()[0].line, c.line) << c.text << ": " << bad.ErrorText();
    EXPECT_EQ(bad.problems()[0].column, c.column) << c.text << ": " << bad.ErrorText();
  }
}

TEST(Json, DuplicateKeysAndDeepNestingAreProblemsNotSilentChoices) {
  DataResult<JsonValue> dup = ParseJson(R"({"children": [{"name": "A", "name": "B"}]})", "x.json");
  ASSERT_FALSE(dup.ok());
  EXPECT_EQ(dup.ErrorText(), "x.json: /children/0/name: duplicate key \"name\"");

  // One level more than kMaxJsonDepth fails, and exactly that many still parses below, so the
  // limit is inclusive.
  const std::string deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  DataResult<JsonValue> tooDeep = ParseJson(deep, "deep.json");
  ASSERT_FALSE(tooDeep.ok());
  EXPECT_NE(tooDeep.ErrorText().find("nested deeper than 128 levels"), std::string::npos) << tooDeep.ErrorText();
  EXPECT_TRUE(ParseJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), "ok.json").ok());
}

TEST(Json, KeepsKeyOrderAndNumberTexts) {
  DataResult<JsonValue> r = ParseJson(R"({"z": 1, "a": 0.1, "m": -0, "big": 18446744073709551615, "e": 1e3})", "f");
  ASSERT_TRUE(r.ok()) << r.ErrorText();
  const JsonValue& v = r.value();
  ASSERT_EQ(v.members().size(), 5u);
  EXPECT_EQ(v.members()[0].key, "z");
  EXPECT_EQ(v.members()[1].key, "a");
  EXPECT_EQ(v.Find("a")->AsFloat(), 0.1f);
  EXPECT_TRUE(v.Find("z")->isInteger());
  EXPECT_FALSE(v.Find("big")->isInteger());  // beyond 64 bits signed
  // The value is 2^64 - 1, above the signed maximum of 9223372036854775807. Keeping the source
  // text lets it be written back without losing digits.
  EXPECT_EQ(v.Find("big")->text(), "18446744073709551615");
  EXPECT_FALSE(v.Find("e")->isInteger());  // written with an exponent
  // The integer -0 comes back as 0, unlike the float -0.0 in the next test, and 1e3 keeps its
  // exponent form.
  EXPECT_EQ(WriteJson(v), R"({"z": 1, "a": 0.1, "m": 0, "big": 18446744073709551615, "e": 1e3})");
}

TEST(Json, FloatsWriteShortAndReadBackBitForBit) {
  // Chosen for the edges of float: 16777217 is 2^24 + 1 and rounds to 16777216, 1.17549435e-38 is
  // the smallest normal value, 3.4028235e38 the largest finite one, and 1e-45 becomes the smallest
  // subnormal.
  const float values[] = {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-38f, 1.17549435e-38f, 3.4028235e38f, -0.0f, 1e-45f, 12.5f};
  for (float f : values) {
    const std::string text = WriteJson(JsonValue(f));
    DataResult<JsonValue> back = ParseJson(text, "f");
    ASSERT_TRUE(back.ok()) << text;
    const float read = back.value().AsFloat();
    // Compares bits because -0.0f == 0.0f holds, so a plain comparison would miss a lost sign.
    EXPECT_EQ(std::memcmp(&read, &f, sizeof f), 0) << text;
  }
  EXPECT_EQ(WriteJson(JsonValue(0.1f)), "0.1");
  EXPECT_EQ(WriteJson(JsonValue(-0.0f)), "-0.0");
  // JSON has no literal for infinity, so it is written as a string.
  EXPECT_EQ(WriteJson(JsonValue(std::numeric_limits<float>::infinity())), "\"Infinity\"");
}

TEST(Json, StringsAreEscapedAndStayValidUtf8) {
  JsonValue s(std::string("tab\t \"q\" \\ \x01 ü 中"));
  EXPECT_EQ(WriteJson(s), "\"tab\\t \\\"q\\\" \\\\ \\u0001 ü 中\"");
  // Bytes that are not UTF-8 (from code, never from a parsed file) become U+FFFD.
  EXPECT_EQ(WriteJson(JsonValue(std::string("a\xFF" "b"))), "\"a\xEF\xBF\xBD" "b\"");
  // The parser refuses the same byte that the writer replaces.
  EXPECT_FALSE(ParseJson("\"a\xFF\"", "f").ok());
  DataResult<JsonValue> back = ParseJson(WriteJson(s), "f");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.value().AsString(), s.AsString());
}

TEST(Json, ShortContainersStayOnOneLine) {
  JsonValue root = JsonValue::MakeObject();
  JsonValue position = JsonValue::MakeArray();
  for (int v : {1, 0, 30}) position.Push(JsonValue(v));
  root.Add("position", std::move(position));
  JsonValue items = JsonValue::MakeArray();
  for (int i = 0; i < 30; ++i) items.Push(JsonValue("item number " + std::to_string(i)));
  root.Add("items", std::move(items));
  const std::string text = WriteJson(root);
  EXPECT_NE(text.find("\"position\": [1, 0, 30],\n"), std::string::npos) << text;
  // Thirty strings are too long for one line, so each goes on its own, indented by four spaces
  // inside the root object.
  EXPECT_NE(text.find("\"items\": [\n    \"item number 0\",\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

}  // namespace
}  // namespace engine
