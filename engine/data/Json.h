#pragma once
// Our JSON facade: a small value tree that keeps object keys in file order and keeps the text of
// every number, so a float reads back bit for bit. The parser (nlohmann-json underneath, kept
// inside Json.cpp because it is slow to compile) reports syntax errors with line and column.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/Diagnostics.h"

namespace engine {

struct JsonMember;

class JsonValue {
 public:
  enum class Type : uint8_t { Null, Bool, Number, String, Array, Object };

  JsonValue();
  JsonValue(std::nullptr_t);    // NOLINT
  JsonValue(bool value);        // NOLINT
  JsonValue(int32_t value);     // NOLINT
  JsonValue(int64_t value);     // NOLINT
  // Written in the shortest form that reads back as the same float; NaN and infinities are
  // written as the strings "NaN", "Infinity" and "-Infinity".
  JsonValue(float value);        // NOLINT
  JsonValue(double value);       // NOLINT
  JsonValue(std::string value);       // NOLINT
  JsonValue(std::string_view value);  // NOLINT
  JsonValue(const char* value);       // NOLINT
  static JsonValue MakeArray();
  static JsonValue MakeObject();
  // A number as it stands in a file ("7", "-0.5e3"); the parser's entry point.
  static JsonValue NumberFromText(std::string text, double value, std::optional<int64_t> integer);

  Type type() const { return _type; }
  bool isNull() const { return _type == Type::Null; }
  bool isBool() const { return _type == Type::Bool; }
  bool isNumber() const { return _type == Type::Number; }
  bool isString() const { return _type == Type::String; }
  bool isArray() const { return _type == Type::Array; }
  bool isObject() const { return _type == Type::Object; }
  // A number written without fraction or exponent that fits 64 bits.
  bool isInteger() const { return _type == Type::Number && _isInteger; }

  bool AsBool() const { return _bool; }
  int64_t AsInteger() const { return _integer; }
  double AsDouble() const { return _double; }
  // The float nearest to the number's text (exact round trip of written floats).
  float AsFloat() const;
  // The number's text, or the string's content.
  const std::string& text() const { return _text; }
  const std::string& AsString() const { return _text; }

  // Arrays. Transient references.
  const std::vector<JsonValue>& items() const { return _items; }
  void Push(JsonValue value);

  // Objects, in file order. Transient references.
  const std::vector<JsonMember>& members() const { return _members; }
  // The first member named `key`, or nullptr.
  const JsonValue* Find(std::string_view key) const;
  void Add(std::string key, JsonValue value);

  size_t size() const;

 private:
  Type _type = Type::Null;
  bool _bool = false;
  bool _isInteger = false;
  int64_t _integer = 0;
  double _double = 0.0;
  std::string _text;
  std::vector<JsonValue> _items;
  std::vector<JsonMember> _members;
};

struct JsonMember {
  std::string key;
  JsonValue value;
};

// Deepest nesting of arrays and objects the parser accepts; deeper input is an error rather than
// a stack overflow in everything that walks the tree.
inline constexpr int kMaxJsonDepth = 128;

// Parses a whole document. Problems carry `file`: syntax errors with line and column, duplicate
// keys with their JSON pointer.
DataResult<JsonValue> ParseJson(std::string_view text, std::string_view file);

// Two-space indented text; arrays and objects that fit in a short line stay on one line.
std::string WriteJson(const JsonValue& value);
// The whole value on one line.
std::string WriteJsonLine(const JsonValue& value);

// A string as JSON writes it ("say \"hi\""), for messages.
std::string Quote(std::string_view text);

// How a value shows in a message: strings quoted (and shortened), numbers as written,
// "an object", "an array", true, false, null.
std::string DescribeJson(const JsonValue& value);

}  // namespace engine
