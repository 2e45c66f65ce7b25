/*
 * Connects the C++ type of a field, known at compile time, with the FieldCodec interface that is
 * used at run time. A codec reads JSON through FieldTraits into a StoredValue, which belongs to no
 * component; Rebased shifts its template indices when needed, and Apply later builds the live
 * value from it. Write goes from the live value back to JSON, and Copy assigns the value and then
 * remaps its references. Types with kHasRefs set must supply Rebase and Remap, and the others need
 * neither. The list traits are built on the traits of their item, so nested lists take the same
 * path.
 */
#pragma once
// How each kind of designer field reads from JSON, builds into a component, writes back and is
// copied by a live clone. One FieldTraits<V> per field type V:
//   int32_t, float, bool, std::string, PositiveFloat, Vector2/3/4, Quaternion, Color, Bounds,
//   enums with KV_ENUM_NAMES,
//   Ease, LayerMask, AnimationCurve, Gradient, Ref<T>, AssetRef<T>, PrefabRef<T>,
//   SceneEvent<...>, and std::vector of any of these.
// The JSON forms are documented on each; writing always produces a form that reads back to the
// same value, bit for bit.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <typeindex>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/EnumNames.h"
#include "engine/data/FieldContext.h"
#include "engine/data/PositiveFloat.h"
#include "engine/physics/LayerMask.h"
#include "engine/data/SceneEvent.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Bounds.h"
#include "engine/math/Ease.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

template <class V>
struct FieldTraits {
  // The condition depends on V, so it fails only when this primary template is instantiated, that
  // is, for a type with no specialization. A plain `false` could stop the build for everyone.
  static_assert(sizeof(V) == 0, "this type cannot be a designer field (see engine/data/FieldTraits.h)");
};

namespace detail {

// Shared readers and writers (FieldTraits.cpp). Each reader reports its own problem and
// returns false.
bool ReadInt(const JsonValue& json, ReadContext& context, int32_t& out);
// A number, or "NaN", "Infinity", "-Infinity".
bool ReadFloat(const JsonValue& json, ReadContext& context, float& out);
// Only true and false are accepted; the numbers 0 and 1 are reported as problems.
bool ReadBool(const JsonValue& json, ReadContext& context, bool& out);
// Nothing is converted: a number or null is reported, not turned into text.
bool ReadString(const JsonValue& json, ReadContext& context, std::string& out);
// An array of exactly `count` numbers.
bool ReadFloats(const JsonValue& json, ReadContext& context, float* out, size_t count);
JsonValue WriteFloats(const float* values, size_t count);
// [x, y, z] Euler degrees, or [x, y, z, w].
bool ReadRotation(const JsonValue& json, ReadContext& context, Quaternion& out);
// Prefers Euler angles and falls back to four numbers when the angles would not give the rotation
// back.
JsonValue WriteRotation(const Quaternion& rotation);
// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a].
bool ReadColor(const JsonValue& json, ReadContext& context, Color& out);
bool ReadBounds(const JsonValue& json, ReadContext& context, Bounds& out);
JsonValue WriteBounds(const Bounds& bounds);
// Gives a hex string if 8-bit channels hold the colour exactly, otherwise four floats.
JsonValue WriteColor(const Color& color);
bool ReadEase(const JsonValue& json, ReadContext& context, Ease& out);
// Takes the context, unlike most writers here, because a value without a name has to be reported;
// it is then written as null.
JsonValue WriteEase(Ease ease, WriteContext& context);
// A list of layer names (or layer numbers for unnamed layers).
bool ReadLayerMask(const JsonValue& json, ReadContext& context, LayerMask& out);
JsonValue WriteLayerMask(LayerMask mask);
// [[time, value], [time, value, inTangent, outTangent], ...], or the path of a curve file.
bool ReadCurve(const JsonValue& json, ReadContext& context, AnimationCurve& out);
// Writes the list of keys even for a curve that was read from a file.
JsonValue WriteCurve(const AnimationCurve& curve);
// {"mode": "Blend", "colors": [[colour, time], ...], "alphas": [[alpha, time], ...]}, or the path
// of a gradient file.
bool ReadGradient(const JsonValue& json, ReadContext& context, Gradient& out);
JsonValue WriteGradient(const Gradient& gradient);
// One of `names`; the index found.
bool ReadName(const JsonValue& json, ReadContext& context, const std::vector<std::string_view>& names, size_t& index);
// Reports a problem unless the JSON is an array; an empty array passes.
bool ExpectArray(const JsonValue& json, ReadContext& context);
// Shifts the indices of one reference in place, leaving empty references as they are.
void RebaseRef(TemplateRef& ref, int32_t nodeOffset, int32_t componentOffset);

// Throws a null pointer of the registered type's class (ComponentRegistry.cpp), so that a
// handler can test "is a T" without an object.
[[noreturn]] void ThrowNullPointerOf(const ComponentTypeInfo& type);

// Supplies the key under which ComponentIsA caches its answer.
std::type_index TypeOf(const ComponentTypeInfo& type);

// Tells whether a registered type derives from T when there is no object to dynamic_cast. A thrown
// pointer is caught by a handler for T* if its class is T or has T as an accessible, unambiguous
// base, so the language's own matching gives the answer.
template <class T>
bool ComponentIsA(const ComponentTypeInfo& type) {
  // Each T has its own mutex and cache. The lock also covers the throw, so two threads cannot work
  // out the same entry at once.
  static std::mutex mutex;
  static std::unordered_map<std::type_index, bool> cache;
  std::lock_guard lock(mutex);
  const std::type_index key = TypeOf(type);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  bool result = false;
  try {
    ThrowNullPointerOf(type);
  } catch (T*) {
    result = true;
  } catch (...) {
    // Landing here is the normal answer for an unrelated type, and the exception must not leave
    // the function.
    result = false;
  }
  // Both answers are cached, so the costly throw happens once for each registered type and T.
  cache.emplace(key, result);
  return result;
}

// Builds the description of T on first use and returns the same object from then on, so references
// to it stay valid while the program runs.
template <class T>
const RefSpec& RefSpecFor() {
  static_assert(std::is_base_of_v<Object, T>, "Ref fields point at engine objects");
  static const RefSpec refSpec{
      std::is_same_v<T, GameObject> ? RefSpec::Kind::GameObject
      : std::is_same_v<T, Object>   ? RefSpec::Kind::Object
                                    : RefSpec::Kind::Component,
      typeid(T),
      std::is_convertible_v<Transform*, T*>,
      &ComponentIsA<T>,
      [](const Object& o) {
        // Every Object qualifies here, so no cast is needed; other types are tested on the live
        // object.
        if constexpr (std::is_same_v<T, Object>) {
          return true;
        } else {
          return dynamic_cast<const T*>(&o) != nullptr;
        }
      },
  };
  return refSpec;
}

// Values stored and assigned as they are.
template <class V>
struct PlainTraits {
  using Stored = V;
  // False tells the codecs not to call Rebase or Remap, which plain types do not define.
  static constexpr bool kHasRefs = false;
  // Assigns from a const value and leaves it intact, because one stored value can build many
  // components.
  static void Apply(const Stored& stored, V& target, const ApplyContext&) { target = stored; }
};

// Treats a vector as N floats in a row starting at x, so V must hold its components next to each
// other and in order: [1, 2, 3] fills x, y and z of a Vector3.
template <class V, size_t N>
struct FloatTupleTraits : PlainTraits<V> {
  static bool Read(const JsonValue& json, ReadContext& context, V& out) {
    return ReadFloats(json, context, &out.x, N);
  }
  static JsonValue Write(const V& value, WriteContext&) { return WriteFloats(&value.x, N); }
};

}  // namespace detail

template <>
struct FieldTraits<int32_t> : detail::PlainTraits<int32_t> {
  static bool Read(const JsonValue& json, ReadContext& c, int32_t& out) { return detail::ReadInt(json, c, out); }
  static JsonValue Write(int32_t value, WriteContext&) { return JsonValue(value); }
};

template <>
struct FieldTraits<float> : detail::PlainTraits<float> {
  static bool Read(const JsonValue& json, ReadContext& c, float& out) { return detail::ReadFloat(json, c, out); }
  static JsonValue Write(float value, WriteContext&) { return JsonValue(value); }
};

template <>
struct FieldTraits<bool> : detail::PlainTraits<bool> {
  static bool Read(const JsonValue& json, ReadContext& c, bool& out) { return detail::ReadBool(json, c, out); }
  static JsonValue Write(bool value, WriteContext&) { return JsonValue(value); }
};

template <>
struct FieldTraits<std::string> : detail::PlainTraits<std::string> {
  static bool Read(const JsonValue& json, ReadContext& c, std::string& out) { return detail::ReadString(json, c, out); }
  static JsonValue Write(const std::string& value, WriteContext&) { return JsonValue(value); }
};

template <>
struct FieldTraits<Vector2> : detail::FloatTupleTraits<Vector2, 2> {};
template <>
struct FieldTraits<Vector3> : detail::FloatTupleTraits<Vector3, 3> {};
template <>
struct FieldTraits<Vector4> : detail::FloatTupleTraits<Vector4, 4> {};

template <>
struct FieldTraits<Quaternion> : detail::PlainTraits<Quaternion> {
  static bool Read(const JsonValue& json, ReadContext& c, Quaternion& out) { return detail::ReadRotation(json, c, out); }
  static JsonValue Write(const Quaternion& value, WriteContext&) { return detail::WriteRotation(value); }
};

// A number above 0.
template <>
struct FieldTraits<PositiveFloat> : detail::PlainTraits<PositiveFloat> {
  static bool Read(const JsonValue& json, ReadContext& c, PositiveFloat& out) {
    // Read into a local first, so a rejected number never reaches `out`.
    float v = 0.0f;
    if (!detail::ReadFloat(json, c, v)) return false;
    // Written as a negation so that NaN is refused too; `v <= 0` would let it through. "Infinity"
    // is above 0 and is accepted.
    if (!(v > 0.0f)) {
      c.Error("expected a number above 0");
      return false;
    }
    out.value = v;
    return true;
  }
  static JsonValue Write(const PositiveFloat& value, WriteContext&) { return JsonValue(value.value); }
};

// {"center": [x, y, z], "size": [x, y, z]}; either key may be left out (centre 0, size 1).
template <>
struct FieldTraits<Bounds> : detail::PlainTraits<Bounds> {
  static bool Read(const JsonValue& json, ReadContext& c, Bounds& out) { return detail::ReadBounds(json, c, out); }
  static JsonValue Write(const Bounds& value, WriteContext&) { return detail::WriteBounds(value); }
};

template <>
struct FieldTraits<Color> : detail::PlainTraits<Color> {
  static bool Read(const JsonValue& json, ReadContext& c, Color& out) { return detail::ReadColor(json, c, out); }
  static JsonValue Write(const Color& value, WriteContext&) { return detail::WriteColor(value); }
};

// A full specialization is preferred to the constrained enum one further down, so ease names come
// from EaseFromName and not from an EnumEntries table.
template <>
struct FieldTraits<Ease> : detail::PlainTraits<Ease> {
  static bool Read(const JsonValue& json, ReadContext& c, Ease& out) { return detail::ReadEase(json, c, out); }
  static JsonValue Write(Ease value, WriteContext& c) { return detail::WriteEase(value, c); }
};

template <>
struct FieldTraits<LayerMask> : detail::PlainTraits<LayerMask> {
  static bool Read(const JsonValue& json, ReadContext& c, LayerMask& out) { return detail::ReadLayerMask(json, c, out); }
  static JsonValue Write(LayerMask value, WriteContext&) { return detail::WriteLayerMask(value); }
};

template <>
struct FieldTraits<AnimationCurve> : detail::PlainTraits<AnimationCurve> {
  static bool Read(const JsonValue& json, ReadContext& c, AnimationCurve& out) { return detail::ReadCurve(json, c, out); }
  static JsonValue Write(const AnimationCurve& value, WriteContext&) { return detail::WriteCurve(value); }
};

template <>
struct FieldTraits<Gradient> : detail::PlainTraits<Gradient> {
  static bool Read(const JsonValue& json, ReadContext& c, Gradient& out) { return detail::ReadGradient(json, c, out); }
  static JsonValue Write(const Gradient& value, WriteContext&) { return detail::WriteGradient(value); }
};

// Enums by member name: "Square".
template <class E>
  requires std::is_enum_v<E>
struct FieldTraits<E> : detail::PlainTraits<E> {
  static bool Read(const JsonValue& json, ReadContext& c, E& out) {
    // The argument only selects the overload by its type; its value is not used.
    const auto entries = EnumEntries(E{});
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const auto& e : entries) names.push_back(e.name);
    size_t index = 0;
    if (!detail::ReadName(json, c, names, index)) return false;
    // `names` was filled in the order of `entries`, so an index into one is valid in the other.
    // With the members Round and Square, "Square" gives index 1 and so the second entry.
    out = entries[index].value;
    return true;
  }
  static JsonValue Write(E value, WriteContext& c) {
    for (const auto& e : EnumEntries(E{})) {
      // If two members share a value, the one listed first in the table is written.
      if (e.value == value) return JsonValue(e.name);
    }
    c.Error("value " + std::to_string(static_cast<int64_t>(value)) + " has no name in its enum table");
    return JsonValue();
  }
};

// A node or component of the same prefab: null, "Body/Slot3" ("." is the root), or
// {"path": "Body", "type": "AudioSource", "index": 1} to pick one of several components.
template <class T>
struct FieldTraits<Ref<T>> {
  using Stored = TemplateRef;
  // The stored form is a pair of indices, because the objects do not exist yet when the data is
  // read. The indices need shifting when the template is placed inside another one.
  static constexpr bool kHasRefs = true;
  static bool Read(const JsonValue& json, ReadContext& c, Stored& out) {
    std::optional<TemplateRef> ref = c.ReadRef(json, detail::RefSpecFor<T>());
    if (!ref) return false;
    out = *ref;
    return true;
  }
  static void Apply(const Stored& stored, Ref<T>& target, const ApplyContext& c) {
    // dynamic_cast turns a null pointer or an object of another type into null, so the field then
    // ends up as an empty reference.
    target = Ref<T>(dynamic_cast<T*>(c.Resolve(stored)));
  }
  static JsonValue Write(const Ref<T>& value, WriteContext& c) { return c.WriteRef(value.get(), detail::RefSpecFor<T>()); }
  static void Remap(Ref<T>& value, const RemapContext& c) {
    // An empty reference is left alone. A target outside the cloned tree maps to itself, so the
    // copy goes on sharing it with the original.
    if (T* original = value.get()) value = Ref<T>(dynamic_cast<T*>(c.Map(original)));
  }
  static void Rebase(Stored& stored, int32_t nodeOffset, int32_t componentOffset) {
    detail::RebaseRef(stored, nodeOffset, componentOffset);
  }
};

// An asset file: null or "prefabs/tray.json" (relative to the content folder).
template <class A>
struct FieldTraits<AssetRef<A>> : detail::PlainTraits<AssetRef<A>> {
  static bool Read(const JsonValue& json, ReadContext& c, AssetRef<A>& out) {
    std::optional<std::string> path = c.ReadAssetPath(json);
    if (!path) return false;
    // Null in the data arrives here as an empty path and gives a default reference, which needs no
    // asset database.
    out = path->empty() ? AssetRef<A>() : AssetRef<A>(*c.assets(), std::move(*path));
    return true;
  }
  static JsonValue Write(const AssetRef<A>& value, WriteContext&) {
    // Null is the written form of an empty reference, and Read turns it back into one.
    return value.empty() ? JsonValue() : JsonValue(value.path());
  }
};

template <class T>
struct FieldTraits<PrefabRef<T>> : detail::PlainTraits<PrefabRef<T>> {
  // T plays no part in the reading: only the path is checked here.
  static bool Read(const JsonValue& json, ReadContext& c, PrefabRef<T>& out) {
    std::optional<std::string> path = c.ReadAssetPath(json);
    if (!path) return false;
    out = path->empty() ? PrefabRef<T>() : PrefabRef<T>(*c.assets(), std::move(*path));
    return true;
  }
  static JsonValue Write(const PrefabRef<T>& value, WriteContext&) {
    return value.empty() ? JsonValue() : JsonValue(value.path());
  }
};

// [{"target": "Door", "method": "DoorFx.Open", "argument": 2}, ...]
template <class... Args>
struct FieldTraits<SceneEvent<Args...>> {
  using Stored = std::vector<detail::StoredBinding>;
  // Each binding names a target by template index, so the value has to be rebased and remapped
  // like a Ref.
  static constexpr bool kHasRefs = true;

  // Describes the value that the event hands to its bindings. Only an event with exactly one
  // argument has one; with none or several, the kind stays None and the type void.
  static detail::EventParam Param() {
    detail::EventParam p;
    if constexpr (sizeof...(Args) == 1) {
      using A = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<Args...>>>;
      // References and const are stripped from A beforehand, so an event of `const int&` is
      // described like an event of `int`.
      p.kind = detail::ParamKindOf<A>();
      p.objectType = typeid(A);
    }
    return p;
  }
  static bool Read(const JsonValue& json, ReadContext& c, Stored& out) {
    if (!detail::ExpectArray(json, c)) return false;
    bool ok = true;
    const detail::EventParam param = Param();
    for (size_t i = 0; i < json.items().size(); ++i) {
      ReadContext::Scope scope(c, i);
      if (auto binding = c.ReadBinding(json.items()[i], param)) {
        // Good bindings are collected even after a bad one, but the false result makes the codec
        // drop them all.
        out.push_back(*binding);
      } else {
        ok = false;
      }
    }
    return ok;
  }
  static void Apply(const Stored& stored, SceneEvent<Args...>& target, const ApplyContext& c) {
    std::vector<SceneEventBinding>& bindings = target.bindings();
    // Data replaces the bindings the component already has; without this they would add up.
    bindings.clear();
    for (const detail::StoredBinding& s : stored) {
      // Only the target depends on the objects just built. The method and the argument carry over
      // from the template unchanged.
      bindings.push_back(SceneEventBinding{Ref<Object>(c.Resolve(s.target)), s.method, s.argument});
    }
  }
  static JsonValue Write(const SceneEvent<Args...>& value, WriteContext& c) {
    JsonValue out = JsonValue::MakeArray();
    for (size_t i = 0; i < value.bindings().size(); ++i) {
      WriteContext::Scope scope(c, i);
      out.Push(c.WriteBinding(value.bindings()[i]));
    }
    return out;
  }
  static void Remap(SceneEvent<Args...>& value, const RemapContext& c) {
    for (SceneEventBinding& b : value.bindings()) {
      // The method and the argument suit the copy as they are, so only the target is switched.
      if (Object* original = b.target.get()) b.target = Ref<Object>(c.Map(original));
    }
  }
  static void Rebase(Stored& stored, int32_t nodeOffset, int32_t componentOffset) {
    for (detail::StoredBinding& b : stored) detail::RebaseRef(b.target, nodeOffset, componentOffset);
  }
};

// [item, item, ...]
template <class E>
struct FieldTraits<std::vector<E>> {
  using Item = FieldTraits<E>;
  using Stored = std::vector<typename Item::Stored>;
  // Taken from the item type, so a list of lists of references is still recognised as holding
  // references.
  static constexpr bool kHasRefs = Item::kHasRefs;

  static bool Read(const JsonValue& json, ReadContext& c, Stored& out) {
    if (!detail::ExpectArray(json, c)) return false;
    bool ok = true;
    out.reserve(json.items().size());
    for (size_t i = 0; i < json.items().size(); ++i) {
      ReadContext::Scope scope(c, i);
      // A fresh item for each element, so whatever a failed read left behind cannot leak into the
      // next one.
      typename Item::Stored item{};
      if (Item::Read(json.items()[i], c, item)) {
        out.push_back(std::move(item));
      } else {
        ok = false;
      }
    }
    return ok;
  }
  static void Apply(const Stored& stored, std::vector<E>& target, const ApplyContext& c) {
    // The stored list replaces the default items of the component; an empty list in the data
    // therefore empties the field.
    target.clear();
    target.reserve(stored.size());
    for (const auto& s : stored) {
      // Item types must be default-constructible, since Apply fills an existing object.
      E item{};
      Item::Apply(s, item, c);
      target.push_back(std::move(item));
    }
  }
  static JsonValue Write(const std::vector<E>& value, WriteContext& c) {
    JsonValue out = JsonValue::MakeArray();
    for (size_t i = 0; i < value.size(); ++i) {
      WriteContext::Scope scope(c, i);
      // std::vector<bool> packs its items and may hand out a proxy instead of a bool, so the cast
      // makes a real one.
      if constexpr (std::is_same_v<E, bool>) {
        out.Push(Item::Write(static_cast<bool>(value[i]), c));
      } else {
        out.Push(Item::Write(value[i], c));
      }
    }
    return out;
  }
  static void Remap(std::vector<E>& value, const RemapContext& c) {
    // The loop must be compiled out for plain items: they have no Remap, and the items of
    // std::vector<bool> cannot bind to a bool&.
    if constexpr (kHasRefs) {
      for (E& item : value) Item::Remap(item, c);
    }
  }
  static void Rebase(Stored& stored, int32_t nodeOffset, int32_t componentOffset) {
    if constexpr (kHasRefs) {
      for (auto& item : stored) Item::Rebase(item, nodeOffset, componentOffset);
    }
  }
};

namespace detail {

// Holds a field in its Stored form behind the untyped FieldValue interface. The codecs cast back
// to this exact type, so a value must go to a codec of the same V.
template <class V>
class StoredValue final : public FieldValue {
 public:
  using Traits = FieldTraits<V>;
  // The braces zero numbers and pointers, so a reader that leaves its output alone does not expose
  // random memory.
  typename Traits::Stored value{};

  std::shared_ptr<const FieldValue> Rebased(int32_t nodeOffset, int32_t componentOffset) const override {
    // The shift is made on a copy, because the original is const and may be shared with other
    // holders.
    auto copy = std::make_shared<StoredValue>(*this);
    if constexpr (Traits::kHasRefs) Traits::Rebase(copy->value, nodeOffset, componentOffset);
    return copy;
  }
};

// The codec of the member `member` (declared in Owner) of the registered type Registrant.
template <class Registrant, class Owner, class V>
class MemberCodec final : public FieldCodec {
 public:
  using Traits = FieldTraits<V>;
  // The member may be declared in a base class of Registrant, which is why Owner is a separate
  // parameter.
  explicit MemberCodec(V Owner::*member) : _member(member) {}

  bool hasRefs() const override { return Traits::kHasRefs; }
  std::shared_ptr<const FieldValue> Read(const JsonValue& json, ReadContext& context) const override {
    auto value = std::make_shared<StoredValue<V>>();
    // A value that was only partly read is dropped here, so callers get either a complete value or
    // nullptr.
    if (!Traits::Read(json, context, value->value)) return nullptr;
    return value;
  }
  void Apply(const FieldValue& value, Component& component, const ApplyContext& context) const override {
    // The cast is unchecked: `value` must come from Read of a codec for the same V, or from
    // Rebased on such a value.
    Traits::Apply(static_cast<const StoredValue<V>&>(value).value, Access(component), context);
  }
  JsonValue Write(const Component& component, WriteContext& context) const override {
    // The const_cast only lets Write share Access with the functions that modify the component;
    // the traits read the value and do not change it.
    return Traits::Write(Access(const_cast<Component&>(component)), context);
  }
  void Copy(const Component& from, Component& to, const RemapContext& context) const override {
    V& target = Access(to);
    // The assignment comes first, and the references then still point at the originals. Remap has
    // to follow to switch them to the copies.
    target = Access(const_cast<Component&>(from));
    if constexpr (Traits::kHasRefs) Traits::Remap(target, context);
  }

 private:
  // Requires that the component really is a Registrant, since static_cast does not test it. The
  // codec itself holds no component and can serve all of that type.
  V& Access(Component& component) const { return static_cast<Registrant&>(component).*_member; }
  V Owner::*_member;
};

// A designer field reached through a getter and a setter (the setter's side effects run when a
// component is built from data or cloned).
template <class Registrant, class V, class Getter, class Setter>
class PropertyCodec final : public FieldCodec {
 public:
  using Traits = FieldTraits<V>;
  PropertyCodec(Getter getter, Setter setter) : _getter(getter), _setter(setter) {}

  bool hasRefs() const override { return Traits::kHasRefs; }
  std::shared_ptr<const FieldValue> Read(const JsonValue& json, ReadContext& context) const override {
    auto value = std::make_shared<StoredValue<V>>();
    if (!Traits::Read(json, context, value->value)) return nullptr;
    return value;
  }
  void Apply(const FieldValue& value, Component& component, const ApplyContext& context) const override {
    // The value is finished in a local before the setter sees it, so the setter's side effects run
    // once and on the complete value.
    V built{};
    Traits::Apply(static_cast<const StoredValue<V>&>(value).value, built, context);
    (static_cast<Registrant&>(component).*_setter)(std::move(built));
  }
  JsonValue Write(const Component& component, WriteContext& context) const override {
    // The getter is called on a const component, so it has to be a const member function.
    return Traits::Write((static_cast<const Registrant&>(component).*_getter)(), context);
  }
  void Copy(const Component& from, Component& to, const RemapContext& context) const override {
    // Works on its own copy of the value, so remapping leaves the source component alone and the
    // setter receives references that already point at the clone.
    V value = (static_cast<const Registrant&>(from).*_getter)();
    if constexpr (Traits::kHasRefs) Traits::Remap(value, context);
    (static_cast<Registrant&>(to).*_setter)(std::move(value));
  }

 private:
  Getter _getter;
  Setter _setter;
};

}  // namespace detail
}  // namespace engine
