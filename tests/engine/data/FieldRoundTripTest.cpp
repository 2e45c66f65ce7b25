// Every kind of designer field: the JSON it is written as, and an exact round trip through a
// prefab file (write, read, build, write again gives the same text and the same values).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "DataTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabWriter.h"

namespace datatest {
namespace {

using namespace engine;
using sample::SampleLabel;
using sample::SampleSlot;
using sample::SampleSpin;
using sample::Shape;

// Carries a field of each kind the cases exercise, all at defaults until a case sets one. A new
// kind needs a member here, an entry in the KV_COMPONENT list and a row in Cases().
class AllKinds : public Behaviour {
 public:
  KV_COMPONENT_TYPE(AllKinds);
  int32_t i = 0;
  float f = 0.0f;
  bool b = false;
  std::string s;
  Vector2 v2;
  Vector3 v3;
  Vector4 v4;
  Quaternion q;
  Color color;
  Bounds box;
  PositiveFloat rate;
  Shape shape = Shape::Round;
  Ease ease = Ease::Unset;
  LayerMask mask;
  AnimationCurve curve;
  Gradient gradient;
  Ref<GameObject> node;
  Ref<Transform> transformRef;
  Ref<SampleSlot> slot;
  // A Ref typed by a base class does not say which component is meant. The path alone stands for
  // the GameObject here, or for the first behaviour in the field below; other targets are written
  // with their type.
  Ref<Object> anything;
  Ref<Behaviour> behaviour;
  AssetRef<Prefab> prefab;
  AssetRef<AnimationCurve> curveFile;
  PrefabRef<sample::SampleGateBase> gateTemplate;
  SceneEvent<> onEvent;
  SceneEvent<int32_t> onValue;
  std::vector<int32_t> ints;
  std::vector<bool> bools;
  std::vector<std::string> strings;
  std::vector<Color> colors;
  std::vector<Shape> shapes;
  std::vector<Ref<SampleSlot>> slots;
  std::vector<AssetRef<Prefab>> prefabs;
  std::vector<SceneEvent<>> events;
  // A list within a list, with an empty inner list among its values, so nesting is covered as
  // well.
  std::vector<std::vector<float>> grid;
};

// The names given here are the JSON keys, and the cases look fields up by them. transformRef is
// registered as "transform", so that is the name seen both in the written file and in error paths.
KV_COMPONENT(AllKinds, "AllKinds", KV_FIELD(i), KV_FIELD(f), KV_FIELD(b), KV_FIELD(s), KV_FIELD(v2), KV_FIELD(v3),
             KV_FIELD(v4), KV_FIELD(q), KV_FIELD(color), KV_FIELD(box), KV_FIELD(rate), KV_FIELD(shape), KV_FIELD(ease), KV_FIELD(mask),
             KV_FIELD(curve), KV_FIELD(gradient), KV_FIELD(node), KV_FIELD_AS("transform", transformRef),
             KV_FIELD(slot), KV_FIELD(anything), KV_FIELD(behaviour), KV_FIELD(prefab), KV_FIELD(curveFile),
             KV_FIELD(gateTemplate), KV_FIELD(onEvent), KV_FIELD(onValue), KV_FIELD(ints), KV_FIELD(bools),
             KV_FIELD(strings), KV_FIELD(colors), KV_FIELD(shapes), KV_FIELD(slots), KV_FIELD(prefabs),
             KV_FIELD(events), KV_FIELD(grid))

// Root [AllKinds]
//   A [SampleSlot, SampleSlot, SampleLabel, SampleSpin]
//     B
struct Tree {
  // Plain pointers into the live scene. They dangle once the root is destroyed, so a Tree must not
  // be used after that.
  GameObject* root;
  GameObject* a;
  GameObject* b;
  AllKinds* kinds;
  SampleSlot* slot0;
  SampleSlot* slot1;
  SampleLabel* label;
  SampleSpin* spin;
};

// AllKinds goes on the root first, because FieldJson reads the root's component 0. A gets two
// SampleSlots on purpose: the first can be written as just "A", while the second needs its type
// and index 1. The order of the AddComponent calls therefore decides the expected JSON.
Tree MakeTree() {
  Tree t;
  t.root = &GameObject::Create("Root");
  t.kinds = &t.root->AddComponent<AllKinds>();
  t.a = &GameObject::Create("A", &t.root->transform());
  t.slot0 = &t.a->AddComponent<SampleSlot>();
  t.slot1 = &t.a->AddComponent<SampleSlot>();
  t.label = &t.a->AddComponent<SampleLabel>();
  t.spin = &t.a->AddComponent<SampleSpin>();
  t.b = &GameObject::Create("B", &t.a->transform());
  return t;
}

// The result of Find is used unchecked, so the type must be registered first. The cases call this
// from inside their setters, which run after SetUp, and not while the table is being built.
MethodInfo const* Method(const char* type, const char* name) {
  return ComponentRegistry::Global().Find(type)->FindMethod(name);
}

struct KindCase {
  const char* field;
  std::function<void(Tree&, AssetDatabase&)> set;
  // Null where only the round trip is checked and no exact text is expected.
  const char* json;  // how the field is written
};

// Built once and shared by the tests, so the setters take the tree and the database as arguments
// and capture nothing from a single test. The rows cover edge values: infinities and NaN have no
// JSON number and become strings, and -0.0 keeps its sign. A colour is written as hex when 8-bit
// channels hold it, with alpha left out at 255; 2.0 or 0.5 (127.5 of 255) forces the array form.
const std::vector<KindCase>& Cases() {
  static const std::vector<KindCase> cases = {
      {"i", [](Tree& t, AssetDatabase&) { t.kinds->i = std::numeric_limits<int32_t>::min(); }, "-2147483648"},
      {"f", [](Tree& t, AssetDatabase&) { t.kinds->f = 0.1f; }, "0.1"},
      {"f", [](Tree& t, AssetDatabase&) { t.kinds->f = -0.0f; }, "-0.0"},
      {"f", [](Tree& t, AssetDatabase&) { t.kinds->f = -std::numeric_limits<float>::infinity(); }, "\"-Infinity\""},
      {"f", [](Tree& t, AssetDatabase&) { t.kinds->f = std::numeric_limits<float>::quiet_NaN(); }, "\"NaN\""},
      {"f", [](Tree& t, AssetDatabase&) { t.kinds->f = 1e-45f; }, "1e-45"},
      {"b", [](Tree& t, AssetDatabase&) { t.kinds->b = true; }, "true"},
      {"s", [](Tree& t, AssetDatabase&) { t.kinds->s = "say \"hi\"\n 你好"; }, "\"say \\\"hi\\\"\\n 你好\""},
      {"v2", [](Tree& t, AssetDatabase&) { t.kinds->v2 = {1.5f, -2.0f}; }, "[1.5, -2]"},
      {"v3", [](Tree& t, AssetDatabase&) { t.kinds->v3 = {1.0f, 0.0f, 30.0f}; }, "[1, 0, 30]"},
      {"v4", [](Tree& t, AssetDatabase&) { t.kinds->v4 = {0.25f, 0.5f, 0.75f, 1e10f}; }, "[0.25, 0.5, 0.75, 1e+10]"},
      {"q", [](Tree& t, AssetDatabase&) { t.kinds->q = Quaternion::Euler(0.0f, 90.0f, 0.0f); }, "[0, 90, 0]"},
      {"q", [](Tree& t, AssetDatabase&) { t.kinds->q = Quaternion(0.6f, 0.0f, 0.0f, 0.8f); }, nullptr},
      {"color", [](Tree& t, AssetDatabase&) { t.kinds->color = Color32(255, 128, 0, 255); }, "\"#FF8000\""},
      {"color", [](Tree& t, AssetDatabase&) { t.kinds->color = Color32(255, 128, 0, 64); }, "\"#FF800040\""},
      {"color", [](Tree& t, AssetDatabase&) { t.kinds->color = Color(2.0f, 0.5f, 0.0f, 1.0f); }, "[2, 0.5, 0, 1]"},
      {"box", [](Tree& t, AssetDatabase&) { t.kinds->box = Bounds({0, 0.5f, -1}, {2, 1, 0.3f}); },
       R"({"center": [0, 0.5, -1], "size": [2, 1, 0.3]})"},
      {"rate", [](Tree& t, AssetDatabase&) { t.kinds->rate = 0.25f; }, "0.25"},
      {"shape", [](Tree& t, AssetDatabase&) { t.kinds->shape = Shape::Star; }, "\"Star\""},
      {"ease", [](Tree& t, AssetDatabase&) { t.kinds->ease = Ease::InOutBounce; }, "\"InOutBounce\""},
      {"mask", [](Tree& t, AssetDatabase&) { t.kinds->mask = LayerMask::FromBits(1u | 8u | 0x80000000u); },
       "[\"Default\", \"Ground\", 31]"},
      {"curve",
       [](Tree& t, AssetDatabase&) {
         // The first key is written as two numbers only, while the second gives tangents and so
         // needs all four. Its infinite tangent turns into a string, as for plain floats.
         t.kinds->curve = AnimationCurve({Keyframe(0, 0), Keyframe(1, 1, std::numeric_limits<float>::infinity(), 0.5f)});
       },
       "[[0, 0], [1, 1, \"Infinity\", 0.5]]"},
      {"gradient",
       [](Tree& t, AssetDatabase&) {
         // Red fits 8-bit channels and is written as hex. The other colour does not, since 0.3 *
         // 255 is 76.5, so it is written as an array. Each entry pairs the colour or alpha with
         // its time.
         const GradientColorKey colors[] = {{Color::red(), 0.0f}, {Color(0.0f, 0.3f, 1.0f, 1.0f), 1.0f}};
         const GradientAlphaKey alphas[] = {{1.0f, 0.0f}, {0.25f, 0.5f}};
         t.kinds->gradient.SetKeys(colors, alphas);
         t.kinds->gradient.mode = GradientMode::Fixed;
       },
       R"({"mode": "Fixed", "colors": [["#FF0000", 0], [[0, 0.3, 1, 1], 1]], "alphas": [[1, 0], [0.25, 0.5]]})"},
      {"node", [](Tree& t, AssetDatabase&) { t.kinds->node = *t.a; }, "\"A\""},
      {"node", [](Tree& t, AssetDatabase&) { t.kinds->node = *t.root; }, "\".\""},
      {"transform", [](Tree& t, AssetDatabase&) { t.kinds->transformRef = t.b->transform(); }, "\"A/B\""},
      {"slot", [](Tree& t, AssetDatabase&) { t.kinds->slot = *t.slot0; }, "\"A\""},
      {"slot", [](Tree& t, AssetDatabase&) { t.kinds->slot = *t.slot1; },
       R"({"path": "A", "type": "SampleSlot", "index": 1})"},
      {"anything", [](Tree& t, AssetDatabase&) { t.kinds->anything = Ref<Object>(t.a); }, "\"A\""},
      {"anything", [](Tree& t, AssetDatabase&) { t.kinds->anything = Ref<Object>(t.label); },
       R"({"path": "A", "type": "SampleLabel"})"},
      {"anything", [](Tree& t, AssetDatabase&) { t.kinds->anything = Ref<Object>(&t.b->transform()); },
       R"({"path": "A/B", "type": "Transform"})"},
      {"behaviour", [](Tree& t, AssetDatabase&) { t.kinds->behaviour = Ref<Behaviour>(t.spin); },
       R"({"path": "A", "type": "SampleSpin"})"},
      {"behaviour", [](Tree& t, AssetDatabase&) { t.kinds->behaviour = Ref<Behaviour>(t.kinds); }, "\".\""},
      {"prefab", [](Tree& t, AssetDatabase& db) { t.kinds->prefab = AssetRef<Prefab>(db, "tests/data/gate.json"); },
       "\"tests/data/gate.json\""},
      {"curveFile",
       [](Tree& t, AssetDatabase& db) { t.kinds->curveFile = AssetRef<AnimationCurve>(db, "tests/data/pulse_curve.json"); },
       "\"tests/data/pulse_curve.json\""},
      {"gateTemplate",
       [](Tree& t, AssetDatabase& db) { t.kinds->gateTemplate = PrefabRef<sample::SampleGateBase>(db, "tests/data/gate.json"); },
       "\"tests/data/gate.json\""},
      {"onEvent",
       [](Tree& t, AssetDatabase&) {
         BindingArgument three;
         three.kind = MethodParam::Int;
         three.intValue = 3;
         // Only the kind is set; the value stays at its default, which is written as false.
         BindingArgument off;
         off.kind = MethodParam::Bool;
         // The first binding targets a component and the second a GameObject, whose methods come
         // from a separate lookup and are written with the "GameObject." prefix.
         t.kinds->onEvent.bindings() = {
             {Ref<Object>(t.spin), Method("SampleSpin", "SpinBy"), three},
             {Ref<Object>(t.b), ComponentRegistry::FindGameObjectMethod("SetActive"), off},
         };
       },
       R"([{"target": "A", "method": "SampleSpin.SpinBy", "argument": 3}, {"target": "A/B", "method": "GameObject.SetActive", "argument": false}])"},
      {"onValue",
       [](Tree& t, AssetDatabase&) {
         // With no argument given, the "argument" key is left out of the JSON altogether.
         t.kinds->onValue.bindings() = {{Ref<Object>(t.spin), Method("SampleSpin", "SpinBy"), {}}};
       },
       R"([{"target": "A", "method": "SampleSpin.SpinBy"}])"},
      {"ints", [](Tree& t, AssetDatabase&) { t.kinds->ints = {3, -1, 0}; }, "[3, -1, 0]"},
      {"bools", [](Tree& t, AssetDatabase&) { t.kinds->bools = {true, false}; }, "[true, false]"},
      {"strings", [](Tree& t, AssetDatabase&) { t.kinds->strings = {"", "x"}; }, "[\"\", \"x\"]"},
      {"colors", [](Tree& t, AssetDatabase&) { t.kinds->colors = {Color::black(), Color::clear()}; },
       "[\"#000000\", \"#00000000\"]"},
      {"shapes", [](Tree& t, AssetDatabase&) { t.kinds->shapes = {Shape::Square, Shape::Round}; }, "[\"Square\", \"Round\"]"},
      {"slots", [](Tree& t, AssetDatabase&) { t.kinds->slots = {*t.slot1, *t.slot0, nullptr}; },
       R"([{"path": "A", "type": "SampleSlot", "index": 1}, "A", null])"},
      {"prefabs", [](Tree& t, AssetDatabase& db) { t.kinds->prefabs = {AssetRef<Prefab>(db, "tests/data/tray.json"), {}}; },
       "[\"tests/data/tray.json\", null]"},
      {"events",
       [](Tree& t, AssetDatabase&) {
         // Two events, of which only the second gets a binding: the first must still be written,
         // as an empty list, or the second would move to index 0 when read back.
         t.kinds->events.resize(2);
         t.kinds->events[1].bindings() = {{Ref<Object>(t.label), Method("SampleLabel", "Show"), {MethodParam::String, 0, 0, false, "hi"}}};
       },
       R"([[], [{"target": "A", "method": "SampleLabel.Show", "argument": "hi"}]])"},
      {"grid", [](Tree& t, AssetDatabase&) { t.kinds->grid = {{1.0f}, {}, {0.5f, 2.0f}}; }, "[[1], [], [0.5, 2]]"},
  };
  return cases;
}

class FieldRoundTrip : public ::testing::Test {
 protected:
  // Runs before every test, so the registrations are repeated against the same global registry.
  // The layer name is needed by the mask case: bit 0 is written as "Default" and bit 3 as
  // "Ground", while bit 31 has no name and is written as its number.
  void SetUp() override {
    RegisterSamples();
    ComponentRegistry::Global().Register<AllKinds>();
    LayerMask::SetLayerName(3, "Ground");
  }
  // The layer name is set through a static call and is not tied to this fixture, so it is reset
  // for the tests that follow.
  void TearDown() override { LayerMask::SetLayerName(3, ""); }

  // The written field of the root's AllKinds.
  static std::string FieldJson(const JsonValue& prefab, const std::string& field) {
    // Component 0 is the AllKinds that MakeTree added first; the transform does not take a place
    // in this list.
    const JsonValue& component = prefab.Find("components")->items()[0];
    const JsonValue* value = component.Find(field);
    // A marker text makes the comparison fail with a readable message when the key is absent.
    return value ? WriteJsonLine(*value) : "<missing>";
  }

  // Writes the tree, reads it back, builds it and writes the copy: the two texts must match.
  void ExpectExactRoundTrip(const Tree& tree, const std::string& label) {
    // A failed ASSERT leaves only this helper; the calling test goes on, so its clean-up still
    // runs.
    DataResult<std::string> first = WritePrefab(*tree.root);
    ASSERT_TRUE(first.ok()) << label << ": " << first.ErrorText();
    DataResult<std::shared_ptr<const Prefab>> prefab = db.ParsePrefab(first.value(), "roundtrip.json");
    ASSERT_TRUE(prefab.ok()) << label << ": " << prefab.ErrorText() << "\n" << first.value();
    // The copy is built next to the original in the same scene, so a reference that still pointed
    // into the original would lie outside the copy and make the second write fail.
    GameObject& copy = Instantiate(*prefab.value());
    DataResult<std::string> second = WritePrefab(copy);
    ASSERT_TRUE(second.ok()) << label << ": " << second.ErrorText();
    // Equal texts show that reading loses nothing that was written. A value already lost in the
    // first write would go unnoticed here, which is why the tests also check the JSON or the
    // values.
    EXPECT_EQ(first.value(), second.value()) << label;
  }

  Engine engine;
  // Rooted in the repository's content folder, because the asset cases name paths below it. It is
  // declared after engine and so is destroyed before it.
  AssetDatabase db{RepoContent()};
};

TEST_F(FieldRoundTrip, EachKindIsWrittenInItsFormAndReadsBackExactly) {
  for (const KindCase& c : Cases()) {
    // Several rows use the same field, so the expected text is added to tell them apart in a
    // failure message.
    const std::string label = std::string(c.field) + (c.json ? std::string(" = ") + c.json : std::string());
    // A fresh tree for each row keeps the other fields at their defaults, so a failure belongs to
    // this row alone.
    Tree tree = MakeTree();
    c.set(tree, db);
    DataResult<JsonValue> json = WritePrefabJson(*tree.root);
    ASSERT_TRUE(json.ok()) << label << ": " << json.ErrorText();
    if (c.json != nullptr) {
      EXPECT_EQ(FieldJson(json.value(), c.field), c.json) << label;
    }
    ExpectExactRoundTrip(tree, label);
    Destroy(*tree.root);
    // Destroy only marks the tree; the tick carries the destruction out before the next row builds
    // its own.
    engine.Tick(0.02f);
  }
}

TEST_F(FieldRoundTrip, AllKindsTogetherAndTheValuesThemselves) {
  Tree tree = MakeTree();
  // Rows that share a field overwrite each other, so the last one stands: slot ends on slot1,
  // behaviour on the AllKinds itself, and q on (0.6, 0, 0, 0.8). The checks below rely on this
  // order.
  for (const KindCase& c : Cases()) c.set(tree, db);
  tree.kinds->f = -0.0f;  // a sign that text equality alone would not show if both sides lost it
  ExpectExactRoundTrip(tree, "all kinds");

  DataResult<std::shared_ptr<const Prefab>> prefab = db.ParsePrefab(WritePrefab(*tree.root).value(), "all.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& copy = Instantiate(*prefab.value());
  const AllKinds& k = *copy.GetComponent<AllKinds>();
  // Looks at the sign bit, because -0.0 == 0.0 is true and an ordinary comparison would pass
  // without the sign.
  EXPECT_TRUE(std::signbit(k.f));
  EXPECT_EQ(k.q, tree.kinds->q);
  EXPECT_EQ(k.curve, tree.kinds->curve);
  EXPECT_EQ(k.gradient, tree.kinds->gradient);
  EXPECT_EQ(k.mask.value, tree.kinds->mask.value);
  GameObject& a = copy.transform().GetChild(0).gameObject();
  const auto slots = a.GetComponents<SampleSlot>();
  // Compared with the copy's own component, not with the original's: references inside the prefab
  // must point into the new objects.
  EXPECT_EQ(k.slot.get(), slots[1]);  // the second slot, as on the original
  EXPECT_EQ(k.slots[0].get(), slots[1]);
  EXPECT_EQ(k.behaviour.get(), &k);
  EXPECT_EQ(k.transformRef.get(), &a.transform().GetChild(0));
  EXPECT_EQ(k.onEvent.bindings()[0].target.get(), a.GetComponent<SampleSpin>());
  // The file holds just a path, so reading has to tie the reference to the database that parsed
  // it.
  EXPECT_EQ(k.prefab.database(), &db);
}

TEST_F(FieldRoundTrip, ReferencesThatCannotBeWrittenAreReported) {
  Tree tree = MakeTree();
  // A root of its own, so no path from the written root leads to it.
  GameObject& stranger = GameObject::Create("Stranger");
  tree.kinds->node = stranger;
  // Now the path "A/B" fits two objects, and a reader could not tell which one was meant.
  GameObject::Create("B", &tree.a->transform());  // a second "A/B"
  tree.kinds->transformRef = tree.b->transform();
  DataResult<std::string> written = WritePrefab(*tree.root);
  ASSERT_FALSE(written.ok());
  // Both problems come back from one call, in field order, instead of the write ending at the
  // first. Each line starts with the place in the JSON: component 0, then the registered field
  // name.
  EXPECT_EQ(written.ErrorText(),
            "/components/0/node: reference to \"Stranger\", which is outside the written objects\n"
            "/components/0/transform: reference to \"B\" cannot be written: 2 siblings share that name");
}

}  // namespace
}  // namespace datatest
