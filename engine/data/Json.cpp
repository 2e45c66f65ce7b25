// The one place that includes nlohmann-json for the data module: its SAX parser feeds our value
// tree directly, so no second tree is built and number texts survive.
#include "engine/data/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/CharConv.h"

namespace engine {
namespace {

// Formats the float itself rather than its widened double, which would spell out digits the float
// never had: 0.1f gives "0.1", not "0.10000000149011612".
std::string ShortestText(float value) {
  char buffer[32];
  auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
  KV_ASSERT(ec == std::errc(), "float formatting");
  std::string text(buffer, end);
  // "-0" would read back as the integer 0 and lose its sign.
  if (text == "-0") text = "-0.0";
  return text;
}

std::string ShortestText(double value) {
  char buffer[32];
  auto [end, ec] = ToChars(buffer, buffer + sizeof buffer, value);
  KV_ASSERT(ec == std::errc(), "double formatting");
  std::string text(buffer, end);
  if (text == "-0") text = "-0.0";
  return text;
}

// Expects a value that is not finite; a finite one would be named as an infinity by its sign.
const char* NonFiniteName(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

}  // namespace

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::nullptr_t) {}
JsonValue::JsonValue(bool value) : _type(Type::Bool), _bool(value) {}

JsonValue::JsonValue(int32_t value) : JsonValue(static_cast<int64_t>(value)) {}

// The double is rounded for magnitudes above 2^53, while _integer and _text stay exact.
JsonValue::JsonValue(int64_t value)
    : _type(Type::Number), _isInteger(true), _integer(value), _double(static_cast<double>(value)),
      _text(std::to_string(value)) {}

// JSON has no number token for NaN or the infinities, so they become strings, and the type is then
// String, not Number.
JsonValue::JsonValue(float value) {
  if (!std::isfinite(value)) {
    _type = Type::String;
    _text = NonFiniteName(value);
    return;
  }
  _type = Type::Number;
  _double = value;
  _text = ShortestText(value);
}

JsonValue::JsonValue(double value) {
  if (!std::isfinite(value)) {
    _type = Type::String;
    _text = NonFiniteName(value);
    return;
  }
  _type = Type::Number;
  _double = value;
  _text = ShortestText(value);
}

JsonValue::JsonValue(std::string value) : _type(Type::String), _text(std::move(value)) {}
JsonValue::JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
// Without this overload a string literal would pick the bool constructor, because pointer to bool
// is a standard conversion and beats the one to std::string. The pointer must not be null.
JsonValue::JsonValue(const char* value) : JsonValue(std::string(value)) {}

JsonValue JsonValue::MakeArray() {
  JsonValue v;
  v._type = Type::Array;
  return v;
}

JsonValue JsonValue::MakeObject() {
  JsonValue v;
  v._type = Type::Object;
  return v;
}

// Keeps the three views of one number side by side: the text that is written out again, the
// double, and the integer when there is an exact int64_t. The caller must make sure they agree, as
// nothing is checked here.
JsonValue JsonValue::NumberFromText(std::string text, double value, std::optional<int64_t> integer) {
  JsonValue v;
  v._type = Type::Number;
  v._text = std::move(text);
  v._double = value;
  if (integer) {
    v._isInteger = true;
    v._integer = *integer;
  }
  return v;
}

// Parses the text straight to float. Going through _double would round twice, which can land on a
// neighbouring float.
float JsonValue::AsFloat() const {
  float result = 0.0f;
  const char* first = _text.data();
  const char* last = first + _text.size();
  auto [end, ec] = FromChars(first, last, result);
  // The whole text must be consumed; a number followed by other characters does not count.
  if (ec == std::errc() && end == last) return result;
  // Out of float range (or not a plain number text): the double's conversion gives the
  // infinity or zero that the caller's range check then reports.
  return static_cast<float>(_double);
}

void JsonValue::Push(JsonValue value) {
  KV_ASSERT(_type == Type::Array, "Push on a JSON value that is not an array");
  _items.push_back(std::move(value));
}

// Linear search that returns the first match. A value that is not an object has no members, so the
// result is null rather than an assertion. The pointer is valid only until members are added.
const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const JsonMember& m : _members) {
    if (m.key == key) return &m.value;
  }
  return nullptr;
}

// Appends without looking for an equal key, so member order is kept and uniqueness is up to the
// caller.
void JsonValue::Add(std::string key, JsonValue value) {
  KV_ASSERT(_type == Type::Object, "Add on a JSON value that is not an object");
  _members.push_back(JsonMember{std::move(key), std::move(value)});
}

size_t JsonValue::size() const {
  if (_type == Type::Array) return _items.size();
  if (_type == Type::Object) return _members.size();
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

using nlohmann::json;

// Receives the parser's events and keeps a stack of the containers still open. Scalars go straight
// into the innermost one; a container is attached to its parent only when it closes. Returning
// false from a handler stops the parse. Problems are gathered in _problems, and a single one makes
// Finish discard the tree. The text and file name are views, so both must outlive the builder.
class TreeBuilder : public nlohmann::json_sax<json> {
 public:
  TreeBuilder(std::string_view text, std::string_view file) : _text(text), _file(file) {}

  bool null() override { return Attach(JsonValue()); }
  bool boolean(bool val) override { return Attach(JsonValue(val)); }
  bool number_integer(number_integer_t val) override {
    return Attach(JsonValue::NumberFromText(std::to_string(val), static_cast<double>(val), val));
  }
  // The parser sends non-negative integers here and negative ones to number_integer. Values up to
  // 9223372036854775807 also get an int64_t; from 9223372036854775808 on only the text and the
  // rounded double remain, and the value does not count as an integer.
  bool number_unsigned(number_unsigned_t val) override {
    std::optional<int64_t> integer;
    if (val <= static_cast<number_unsigned_t>(INT64_MAX)) integer = static_cast<int64_t>(val);
    return Attach(JsonValue::NumberFromText(std::to_string(val), static_cast<double>(val), integer));
  }
  // Keeps the source spelling, so 1.50 is written back as 1.50. Integers too large for 64 bits
  // also arrive here, with all their digits in `s`.
  bool number_float(number_float_t val, const string_t& s) override {
    return Attach(JsonValue::NumberFromText(s, val, std::nullopt));
  }
  bool string(string_t& val) override { return Attach(JsonValue(std::move(val))); }
  bool binary(binary_t&) override { return false; }  // never produced by the text parser

  bool start_object(std::size_t) override { return Open(JsonValue::MakeObject()); }
  bool start_array(std::size_t) override { return Open(JsonValue::MakeArray()); }
  bool key(string_t& val) override {
    Frame& top = _frames.back();
    // A duplicate is recorded but parsing goes on, so one run reports all of them along with any
    // later syntax error.
    if (top.value.Find(val) != nullptr) {
      std::string pointer = PointerOfOpen();
      AppendPointerToken(pointer, val);
      _problems.push_back(Diagnostic{std::string(_file), pointer, 0, 0, "duplicate key \"" + val + "\""});
    }
    top.key = std::move(val);
    return true;
  }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    const size_t end = std::min(position, _text.size());
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i + 1 < end; ++i) {
      if (_text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    // At least 1, also for empty input.
    const int column = static_cast<int>(end > lineStart ? end - lineStart : 1);
    _problems.push_back(Diagnostic{std::string(_file), "", line, column, "malformed JSON: " + Reason(ex.what())});
    _syntaxError = true;
    return false;
  }

  // Call once, after the parse, since it moves the root out. The general message is only for a
  // parse that stopped without leaving a problem of its own.
  DataResult<JsonValue> Finish(bool parsed) {
    if (!parsed && !_syntaxError && _problems.empty()) {
      _problems.push_back(Diagnostic{std::string(_file), "", 0, 0, "malformed JSON"});
    }
    if (!_problems.empty()) return _problems;
    return std::move(_root);
  }

 private:
  // An open container. `key` is the member name read last and waiting for its value; it stays
  // empty in arrays.
  struct Frame {
    JsonValue value;
    std::string key;
  };

  // Strips the library's prefix and position, which the Diagnostic already carries. Messages
  // without a column, such as the one for a number overflow, lose only the bracketed part.
  static std::string Reason(std::string_view what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
    const size_t column = what.find("column ");
    if (column != std::string_view::npos) {
      const size_t colon = what.find(": ", column);
      if (colon != std::string_view::npos) return std::string(what.substr(colon + 2));
    }
    const size_t bracket = what.find("] ");
    return std::string(bracket == std::string_view::npos ? what : what.substr(bracket + 2));
  }

  // JSON Pointer of the innermost open container. Each frame but the last contributes the step to
  // its open child. In an array that child is not pushed yet, so the current item count is its
  // index: inside the third element of "a" the pointer is /a/2.
  std::string PointerOfOpen() const {
    std::string pointer;
    for (size_t i = 0; i + 1 < _frames.size(); ++i) {
      const Frame& f = _frames[i];
      if (f.value.isArray()) {
        AppendPointerToken(pointer, std::to_string(f.value.items().size()));
      } else {
        AppendPointerToken(pointer, f.key);
      }
    }
    return pointer;
  }

  bool Open(JsonValue container) {
    // Exactly kMaxJsonDepth levels are accepted, the next one is refused. The limit also bounds
    // the recursion of the writers below for parsed trees.
    if (static_cast<int>(_frames.size()) >= kMaxJsonDepth) {
      _problems.push_back(Diagnostic{std::string(_file), PointerOfOpen(), 0, 0,
                                     "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
      return false;
    }
    _frames.push_back(Frame{std::move(container), {}});
    return true;
  }

  bool Close() {
    JsonValue done = std::move(_frames.back().value);
    // Popped before attaching, so that Attach sees the parent on top and not the container that
    // just closed.
    _frames.pop_back();
    return Attach(std::move(done));
  }

  bool Attach(JsonValue value) {
    // No open container means this is the top-level value.
    if (_frames.empty()) {
      _root = std::move(value);
      return true;
    }
    Frame& top = _frames.back();
    if (top.value.isArray()) {
      top.value.Push(std::move(value));
    } else {
      top.value.Add(std::move(top.key), std::move(value));
      top.key.clear();
    }
    return true;
  }

  std::string_view _text;
  std::string_view _file;
  std::vector<Frame> _frames;
  JsonValue _root;
  std::vector<Diagnostic> _problems;
  bool _syntaxError = false;
};

}  // namespace

DataResult<JsonValue> ParseJson(std::string_view text, std::string_view file) {
  TreeBuilder builder(text, file);
  bool parsed = false;
  try {
    // The last two arguments make the parser reject anything after the first value and treat
    // comments as errors.
    parsed = json::sax_parse(text.begin(), text.end(), &builder, json::input_format_t::json, true, false);
  } catch (const std::exception& e) {
    // The SAX parser reports through parse_error; anything else is a malformed input it gave up on.
    return std::vector<Diagnostic>{Diagnostic{std::string(file), "", 0, 0, std::string("malformed JSON: ") + e.what()}};
  }
  return builder.Finish(parsed);
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

// In bytes, counting indentation and key but not the comma that may follow.
constexpr size_t kLineWidth = 100;

// Length of a valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n;
  uint32_t cp;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    n = 2;
    // Keeps the payload bits of the lead byte; each following byte adds six more. E2 82 AC gives
    // 2, then 130, then 8364, which is U+20AC.
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  // The sequence is cut off by the end of the string.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Refuses code points spelled with more bytes than needed (C0 80 decodes to 0), UTF-16
  // surrogates, and values beyond the Unicode range.
  const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

void WriteString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const size_t n = Utf8Length(s, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD: the text stays valid JSON
        // Moves on by one byte only, so that valid text right after a broken sequence survives. A
        // lone E2 82 at the end therefore becomes two replacement characters.
        ++i;
      } else {
        out.append(s.substr(i, n));
        i += n;
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
    ++i;
  }
  out += '"';
}

void WriteCompact(std::string& out, const JsonValue& v) {
  switch (v.type()) {
    case JsonValue::Type::Null: out += "null"; break;
    case JsonValue::Type::Bool: out += v.AsBool() ? "true" : "false"; break;
    // Written as stored, which is how a parsed number keeps its spelling.
    case JsonValue::Type::Number: out += v.text(); break;
    case JsonValue::Type::String: WriteString(out, v.AsString()); break;
    case JsonValue::Type::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : v.items()) {
        if (!first) out += ", ";
        first = false;
        WriteCompact(out, item);
      }
      out += ']';
      break;
    }
    case JsonValue::Type::Object: {
      out += '{';
      bool first = true;
      for (const JsonMember& m : v.members()) {
        if (!first) out += ", ";
        first = false;
        WriteString(out, m.key);
        out += ": ";
        WriteCompact(out, m.value);
      }
      out += '}';
      break;
    }
  }
}

// Puts a container on one line if it fits and otherwise one entry per line. `indent` is the column
// of the closing bracket, and `prefix` the width of the key already written on the current line.
// Each level tries the compact form again, so deep trees that do not fit are formatted repeatedly.
void WritePretty(std::string& out, const JsonValue& v, size_t indent, size_t prefix) {
  if (!v.isArray() && !v.isObject()) {
    WriteCompact(out, v);
    return;
  }
  std::string compact;
  WriteCompact(compact, v);
  // With indent 2 and prefix 8, a compact form of 90 bytes still fits and one of 91 is broken up.
  // Empty containers stay [] or {} at any width.
  if (v.size() == 0 || indent + prefix + compact.size() <= kLineWidth) {
    out += compact;
    return;
  }
  const std::string inner(indent + 2, ' ');
  out += v.isArray() ? "[\n" : "{\n";
  if (v.isArray()) {
    for (size_t i = 0; i < v.items().size(); ++i) {
      out += inner;
      WritePretty(out, v.items()[i], indent + 2, 0);
      out += i + 1 < v.items().size() ? ",\n" : "\n";
    }
  } else {
    for (size_t i = 0; i < v.members().size(); ++i) {
      const JsonMember& m = v.members()[i];
      out += inner;
      const size_t before = out.size();
      WriteString(out, m.key);
      out += ": ";
      // The difference is the length of the key as written, with quotes, escapes and the colon, so
      // the width check sees the real line.
      WritePretty(out, m.value, indent + 2, out.size() - before);
      out += i + 1 < v.members().size() ? ",\n" : "\n";
    }
  }
  out += std::string(indent, ' ');
  out += v.isArray() ? ']' : '}';
}

}  // namespace

// The result has no newline at the end.
std::string WriteJson(const JsonValue& value) {
  std::string out;
  WritePretty(out, value, 0, 0);
  return out;
}

std::string Quote(std::string_view text) {
  std::string out;
  WriteString(out, text);
  return out;
}

// One line whatever the length, as line breaks inside strings are escaped.
std::string WriteJsonLine(const JsonValue& value) {
  std::string out;
  WriteCompact(out, value);
  return out;
}

// Short text for error messages. Containers are only named, while scalars show their value.
std::string DescribeJson(const JsonValue& value) {
  switch (value.type()) {
    case JsonValue::Type::Null: return "null";
    case JsonValue::Type::Bool: return value.AsBool() ? "true" : "false";
    case JsonValue::Type::Number: return value.text();
    case JsonValue::Type::Array: return "an array";
    case JsonValue::Type::Object: return "an object";
    case JsonValue::Type::String: {
      constexpr size_t kMax = 40;
      std::string shown = value.AsString();
      // The limit is in bytes and applies before escaping, so the quoted result can be longer. If
      // a two-byte character fills bytes 39 and 40, the cut moves back to 39 and drops it whole.
      if (shown.size() > kMax) {
        size_t cut = kMax;
        // Do not cut a UTF-8 sequence in half.
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
      }
      std::string out;
      WriteString(out, shown);
      return out;
    }
  }
  return "a value";
}

}  // namespace engine
