/*
 * Turns single designer values into JSON and back. The readers check the shape of the JSON, report
 * problems through the ReadContext and return false on failure; the writers choose forms that the
 * matching readers accept. Readers of compound values open a Scope for each item or member, so a
 * report carries the exact pointer, and they go on after a bad item so that one load can list
 * several problems. Curves and gradients may also be given as a string, which is resolved through
 * the asset database. ReadFloats and ReadName do the common work beneath the larger readers.
 */
#include "engine/data/FieldTraits.h"

#include <cmath>
#include <limits>

#include "engine/data/AssetDatabase.h"

namespace engine::detail {
namespace {

// Compares with ==, so 0 and -0 count as equal, and a NaN component makes the result false even
// for the same rotation.
bool SameBits(const Quaternion& a, const Quaternion& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

}  // namespace

bool ReadInt(const JsonValue& json, ReadContext& context, int32_t& out) {
  if (!json.isInteger()) {
    context.Expected("an integer", json);
    return false;
  }
  const int64_t v = json.AsInteger();
  // The range is checked in 64 bits, before narrowing: 2147483648 is a valid integer but one past
  // the int32_t maximum, so it is reported and `out` keeps its old value.
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
    context.Expected("a 32-bit integer", json);
    return false;
  }
  out = static_cast<int32_t>(v);
  return true;
}

bool ReadFloat(const JsonValue& json, ReadContext& context, float& out) {
  if (json.isNumber()) {
    const float f = json.AsFloat();
    // A number too large for a float, such as 1e39, must not slip in as infinity. The message
    // quotes the text from the file because the converted value no longer shows it.
    if (!std::isfinite(f)) {
      context.Error("number " + json.text() + " is out of range");
      return false;
    }
    out = f;
    return true;
  }
  if (json.isString()) {
    const std::string& s = json.AsString();
    // JSON has no number literal for these values, so they are spelled as strings. The match is
    // exact: "nan" or "inf" falls through to the error at the end.
    if (s == "NaN") {
      out = std::numeric_limits<float>::quiet_NaN();
      return true;
    }
    if (s == "Infinity" || s == "-Infinity") {
      out = s[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
      return true;
    }
  }
  context.Expected("a number", json);
  return false;
}

bool ReadBool(const JsonValue& json, ReadContext& context, bool& out) {
  if (!json.isBool()) {
    context.Expected("true or false", json);
    return false;
  }
  out = json.AsBool();
  return true;
}

bool ReadString(const JsonValue& json, ReadContext& context, std::string& out) {
  if (!json.isString()) {
    context.Expected("a string", json);
    return false;
  }
  out = json.AsString();
  return true;
}

// Writes straight into `out`, so after a failure some of the floats may already be changed.
// Callers pass the address of a first component, which requires the following components to lie
// next to it in memory.
bool ReadFloats(const JsonValue& json, ReadContext& context, float* out, size_t count) {
  if (!json.isArray() || json.items().size() != count) {
    context.Expected("an array of " + std::to_string(count) + " numbers", json);
    return false;
  }
  bool ok = true;
  for (size_t i = 0; i < count; ++i) {
    ReadContext::Scope scope(context, i);
    // ReadFloat stands before && so that it runs even after an earlier failure; the other way
    // round, only the first bad number would be reported.
    ok = ReadFloat(json.items()[i], context, out[i]) && ok;
  }
  return ok;
}

JsonValue WriteFloats(const float* values, size_t count) {
  JsonValue out = JsonValue::MakeArray();
  for (size_t i = 0; i < count; ++i) out.Push(JsonValue(values[i]));
  return out;
}

// The length of the array picks the form: three numbers are Euler angles, four are the raw
// quaternion.
bool ReadRotation(const JsonValue& json, ReadContext& context, Quaternion& out) {
  if (json.isArray() && json.items().size() == 3) {
    Vector3 euler;
    if (!ReadFloats(json, context, &euler.x, 3)) return false;
    out = Quaternion::Euler(euler);
    return true;
  }
  // The four numbers are taken as given, without normalising, so a rotation written in this form
  // comes back unchanged.
  if (json.isArray() && json.items().size() == 4) return ReadFloats(json, context, &out.x, 4);
  context.Expected("a rotation ([x, y, z] in degrees or [x, y, z, w])", json);
  return false;
}

JsonValue WriteRotation(const Quaternion& rotation) {
  // Euler angles read better; they are written only when they give back exactly this rotation.
  // Designers' round angles come out of eulerAngles() with noise in the last digits, so rounded
  // candidates are tried first.
  const Vector3 euler = rotation.eulerAngles();
  // The coarsest step is tried first, so the shortest angles that fit win. For 45.4999, scale 1
  // gives 45, which normally fails the comparison below, and scale 10 gives 455 / 10 = 45.5.
  for (float scale : {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f}) {
    Vector3 rounded(std::nearbyint(euler.x * scale) / scale, std::nearbyint(euler.y * scale) / scale,
                    std::nearbyint(euler.z * scale) / scale);
    // Rounding can turn 359.9999 into 360, which is written as 0. Turns of 0 and 360 degrees give
    // quaternions of opposite sign, so the comparison below still has to accept the candidate.
    for (float* c : {&rounded.x, &rounded.y, &rounded.z}) {
      if (*c == 360.0f || *c == 0.0f) *c = 0.0f;  // also turns -0 into 0
    }
    if (SameBits(Quaternion::Euler(rounded), rotation)) return WriteFloats(&rounded.x, 3);
  }
  if (SameBits(Quaternion::Euler(euler), rotation)) return WriteFloats(&euler.x, 3);
  // Reached when no angles reproduce the rotation, for example when the quaternion is not of unit
  // length or contains a NaN.
  return WriteFloats(&rotation.x, 4);
}

bool ReadBounds(const JsonValue& json, ReadContext& context, Bounds& out) {
  if (!json.isObject()) {
    context.Expected("a box ({\"center\": [x, y, z], \"size\": [x, y, z]})", json);
    return false;
  }
  // These are the values for keys that are left out, so {} reads as a box of size 1 centred on the
  // origin.
  Vector3 center = Vector3::zero();
  Vector3 size = Vector3::one();
  bool ok = true;
  for (const JsonMember& member : json.members()) {
    ReadContext::Scope scope(context, member.key);
    if (member.key == "center") {
      ok = ReadFloats(member.value, context, &center.x, 3) && ok;
    } else if (member.key == "size") {
      ok = ReadFloats(member.value, context, &size.x, 3) && ok;
    } else {
      context.Error("unknown key of a box (expected center or size)");
      ok = false;
    }
  }
  // The box is built only when both parts were good; otherwise `out` keeps its old value.
  if (ok) out = Bounds(center, size);
  return ok;
}

JsonValue WriteBounds(const Bounds& bounds) {
  JsonValue out = JsonValue::MakeObject();
  out.Add("center", WriteFloats(&bounds.center.x, 3));
  // The size comes from a call rather than a field, so it is held in a local whose address can be
  // passed on.
  const Vector3 size = bounds.size();
  out.Add("size", WriteFloats(&size.x, 3));
  return out;
}

bool ReadColor(const JsonValue& json, ReadContext& context, Color& out) {
  if (json.isString()) {
    // A string that does not parse as hex leaves this branch and reaches the shared error at the
    // end.
    if (auto c = Color::FromHex(json.AsString())) {
      out = *c;
      return true;
    }
  } else if (json.isArray() && (json.items().size() == 3 || json.items().size() == 4)) {
    // Alpha starts at 1 so that three numbers give an opaque colour: [1, 0, 0] becomes (1, 0, 0,
    // 1).
    float rgba[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadFloats(json, context, rgba, json.items().size())) return false;
    out = Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    return true;
  }
  context.Expected("a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])", json);
  return false;
}

JsonValue WriteColor(const Color& color) {
  const Color32 bytes(color);
  // Hex is used only if the trip through 8-bit channels gives the same colour. A channel of 0.3
  // would need the byte 76.5, so such a colour is written as floats. The flag passed to ToHex is
  // false for an opaque colour.
  if (Color(bytes) == color) return JsonValue("#" + color.ToHex(bytes.a != 255));
  const float rgba[4] = {color.r, color.g, color.b, color.a};
  return WriteFloats(rgba, 4);
}

bool ReadEase(const JsonValue& json, ReadContext& context, Ease& out) {
  if (json.isString()) {
    if (auto e = EaseFromName(json.AsString())) {
      out = *e;
      return true;
    }
  }
  context.Expected("an ease name (\"Linear\", \"OutQuad\", ...)", json);
  return false;
}

JsonValue WriteEase(Ease ease, WriteContext& context) {
  const std::string_view name = EaseName(ease);
  if (name.empty()) {
    // The null returned after this report only fills the place of the value, so that writing can
    // go on and find further problems.
    context.Error("ease value " + std::to_string(static_cast<int>(ease)) + " has no name");
    return JsonValue();
  }
  return JsonValue(name);
}

bool ReadLayerMask(const JsonValue& json, ReadContext& context, LayerMask& out) {
  if (!json.isArray()) {
    context.Expected("a list of layer names", json);
    return false;
  }
  bool ok = true;
  // Layers are OR-ed together, so naming one twice changes nothing. Layers 0 and 3 give 1 | 8 = 9,
  // and an empty list gives an empty mask.
  uint32_t bits = 0;
  for (size_t i = 0; i < json.items().size(); ++i) {
    ReadContext::Scope scope(context, i);
    const JsonValue& item = json.items()[i];
    if (item.isString()) {
      const int layer = LayerMask::NameToLayer(item.AsString());
      if (layer < 0) {
        context.Error("unknown layer " + Quote(item.AsString()));
        ok = false;
      } else {
        bits |= 1u << layer;
      }
    } else if (item.isInteger() && item.AsInteger() >= 0 && item.AsInteger() < LayerMask::kLayerCount) {
      // The range check above keeps the shift within the mask; a negative or too large number is
      // reported instead.
      bits |= 1u << item.AsInteger();
    } else {
      context.Expected("a layer name", item);
      ok = false;
    }
  }
  // The mask is set even after a bad item, holding just the good layers, so callers must go by the
  // result and not by `out`.
  out = LayerMask::FromBits(bits);
  return ok;
}

JsonValue WriteLayerMask(LayerMask mask) {
  JsonValue out = JsonValue::MakeArray();
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
    if (!mask.Contains(layer)) continue;
    const std::string name = LayerMask::LayerToName(layer);
    // An unnamed layer is written as its number, which ReadLayerMask also accepts.
    out.Push(name.empty() ? JsonValue(layer) : JsonValue(name));
  }
  return out;
}

bool ReadCurve(const JsonValue& json, ReadContext& context, AnimationCurve& out) {
  if (json.isString()) {
    std::optional<std::string> path = context.ReadAssetPath(json);
    if (!path || path->empty()) return false;
    auto curve = context.assets()->Load<AnimationCurve>(*path);
    if (!curve) {
      context.Error("curve " + Quote(*path) + " failed to load");
      // The file's own problems follow the general message, so the cause is listed with the field
      // that needed the curve.
      context.AddProblems(curve.problems());
      return false;
    }
    // The field takes the keys and not the path, so WriteCurve later writes them out in place of
    // the file name.
    out = *curve.value();
    return true;
  }
  if (!json.isArray()) {
    context.Expected("a curve ([[time, value, inTangent, outTangent], ...] or a curve file)", json);
    return false;
  }
  bool ok = true;
  std::vector<Keyframe> keys;
  for (size_t i = 0; i < json.items().size(); ++i) {
    ReadContext::Scope scope(context, i);
    const JsonValue& item = json.items()[i];
    // The zeros stand in for the tangents when a key has only two numbers.
    float k[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (!item.isArray() || (item.items().size() != 2 && item.items().size() != 4)) {
      context.Expected("a key ([time, value] or [time, value, inTangent, outTangent])", item);
      ok = false;
      continue;
    }
    if (!ReadFloats(item, context, k, item.items().size())) {
      ok = false;
      continue;
    }
    // Compares with the keys accepted so far, by exact equality. For [[0, 1], [0, 2]] the report
    // comes at item 1; the key is still appended, but the whole curve is dropped because `ok` is
    // false.
    for (const Keyframe& other : keys) {
      if (other.time == k[0]) {
        context.Error("two keys at time " + JsonValue(k[0]).text());
        ok = false;
      }
    }
    keys.emplace_back(k[0], k[1], k[2], k[3]);
  }
  if (ok) out = AnimationCurve(std::move(keys));
  return ok;
}

JsonValue WriteCurve(const AnimationCurve& curve) {
  JsonValue out = JsonValue::MakeArray();
  for (const Keyframe& k : curve.keys()) {
    // Zero tangents are what ReadCurve assumes for the short form, so a key (0.5, 1, 0, 0) becomes
    // [0.5, 1].
    const bool flat = k.inTangent == 0.0f && k.outTangent == 0.0f;
    const float values[4] = {k.time, k.value, k.inTangent, k.outTangent};
    out.Push(WriteFloats(values, flat ? 2 : 4));
  }
  return out;
}

namespace {

// The order matters: ReadGradient and WriteGradient both take index 0 as Blend and index 1 as
// Fixed.
const std::vector<std::string_view>& GradientModeNames() {
  static const std::vector<std::string_view> names = {"Blend", "Fixed"};
  return names;
}

// [value, time] pairs of a gradient.
template <class Key, class ReadValue>
bool ReadGradientKeys(const JsonValue& json, ReadContext& context, std::vector<Key>& out, ReadValue readValue) {
  if (!ExpectArray(json, context)) return false;
  bool ok = true;
  for (size_t i = 0; i < json.items().size(); ++i) {
    ReadContext::Scope scope(context, i);
    const JsonValue& item = json.items()[i];
    if (!item.isArray() || item.items().size() != 2) {
      context.Expected("a key ([value, time])", item);
      ok = false;
      continue;
    }
    Key key;
    bool keyOk;
    {
      // Each half has its own block so that its scope closes before the next one opens. Otherwise
      // the pointer for the time would be nested under that of the value.
      ReadContext::Scope value(context, size_t{0});
      keyOk = readValue(item.items()[0], key);
    }
    {
      ReadContext::Scope time(context, size_t{1});
      // The time is read even if the value failed, so both halves of a key can be reported.
      keyOk = ReadFloat(item.items()[1], context, key.time) && keyOk;
    }
    if (keyOk) {
      out.push_back(key);
    } else {
      ok = false;
    }
  }
  return ok;
}

}  // namespace

bool ReadGradient(const JsonValue& json, ReadContext& context, Gradient& out) {
  if (json.isString()) {
    std::optional<std::string> path = context.ReadAssetPath(json);
    if (!path || path->empty()) return false;
    auto gradient = context.assets()->Load<Gradient>(*path);
    if (!gradient) {
      context.Error("gradient " + Quote(*path) + " failed to load");
      context.AddProblems(gradient.problems());
      return false;
    }
    out = *gradient.value();
    return true;
  }
  if (!json.isObject()) {
    context.Expected("a gradient ({\"mode\", \"colors\", \"alphas\"} or a gradient file)", json);
    return false;
  }
  bool ok = true;
  Gradient result;
  std::vector<GradientColorKey> colors;
  std::vector<GradientAlphaKey> alphas;
  for (const JsonMember& m : json.members()) {
    ReadContext::Scope scope(context, m.key);
    if (m.key == "mode") {
      size_t index = 0;
      if (ReadName(m.value, context, GradientModeNames(), index)) {
        result.mode = index == 0 ? GradientMode::Blend : GradientMode::Fixed;
      } else {
        ok = false;
      }
    } else if (m.key == "colors") {
      ok = ReadGradientKeys(m.value, context, colors,
                            [&](const JsonValue& v, GradientColorKey& k) { return ReadColor(v, context, k.color); }) &&
           ok;
    } else if (m.key == "alphas") {
      ok = ReadGradientKeys(m.value, context, alphas,
                            [&](const JsonValue& v, GradientAlphaKey& k) { return ReadFloat(v, context, k.alpha); }) &&
           ok;
    } else {
      context.Error("unknown key " + Quote(m.key) + " of a gradient");
      ok = false;
    }
  }
  if (!ok) return false;
  // Done once after the loop, because the members may come in any order. A list that was left out
  // is passed on empty.
  result.SetKeys(colors, alphas);
  out = std::move(result);
  return true;
}

JsonValue WriteGradient(const Gradient& gradient) {
  JsonValue out = JsonValue::MakeObject();
  // Any mode other than Blend is written as "Fixed".
  out.Add("mode", JsonValue(GradientModeNames()[gradient.mode == GradientMode::Blend ? 0 : 1]));
  JsonValue colors = JsonValue::MakeArray();
  for (const GradientColorKey& k : gradient.colorKeys()) {
    JsonValue key = JsonValue::MakeArray();
    key.Push(WriteColor(k.color));
    key.Push(JsonValue(k.time));
    colors.Push(std::move(key));
  }
  out.Add("colors", std::move(colors));
  JsonValue alphas = JsonValue::MakeArray();
  for (const GradientAlphaKey& k : gradient.alphaKeys()) {
    JsonValue key = JsonValue::MakeArray();
    key.Push(JsonValue(k.alpha));
    key.Push(JsonValue(k.time));
    alphas.Push(std::move(key));
  }
  out.Add("alphas", std::move(alphas));
  return out;
}

// The match is case-sensitive and the first equal name wins. On failure `index` is left alone and
// the message suggests up to eight names.
bool ReadName(const JsonValue& json, ReadContext& context, const std::vector<std::string_view>& names, size_t& index) {
  if (json.isString()) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (names[i] == json.AsString()) {
        index = i;
        return true;
      }
    }
  }
  std::string expected = "one of ";
  constexpr size_t kShown = 8;
  for (size_t i = 0; i < names.size() && i < kShown; ++i) {
    if (i > 0) expected += ", ";
    expected += Quote(names[i]);
  }
  if (names.size() > kShown) expected += ", ...";
  context.Expected(expected, json);
  return false;
}

bool ExpectArray(const JsonValue& json, ReadContext& context) {
  if (json.isArray()) return true;
  context.Expected("a list", json);
  return false;
}

// Empty references must stay at -1, since adding an offset would make them point at a real node.
// Negative component values are markers, not indices: with offsets 10 and 4, {2, 3} becomes {12,
// 7}, but {2, kTransform} becomes {12, kTransform}.
void RebaseRef(TemplateRef& ref, int32_t nodeOffset, int32_t componentOffset) {
  if (ref.empty()) return;
  ref.node += nodeOffset;
  if (ref.component >= 0) ref.component += componentOffset;
}

}  // namespace engine::detail
