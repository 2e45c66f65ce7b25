// Reading prefab files: defaults, nested instances with overrides, and every kind of bad data
// reported with its file and JSON path.
#include <gtest/gtest.h>

#include <map>

#include "DataTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Instantiate.h"

namespace datatest {
namespace {

using namespace engine;
using sample::SampleGateBase;
using sample::SampleLabel;
using sample::SampleMultiplyGate;
using sample::SampleSlot;
using sample::SampleSpin;
using sample::SampleTray;

// Unlike a fixture with a ready database, this leaves the choice of content to each test: the
// repository's files, or a temporary folder that the test fills itself. The engine member lives
// for the whole test, so objects can be instantiated at any point in it.
class PrefabLoad : public ::testing::Test {
 protected:
  // The registry must know the sample types before a prefab is parsed, since component names are
  // looked up during parsing.
  void SetUp() override { RegisterSamples(); }

  Engine engine;
};

TEST_F(PrefabLoad, AbsentFieldsKeepTheirDefaults) {
  AssetDatabase db(RepoContent());
  DataResult<std::shared_ptr<const Prefab>> prefab =
      db.ParsePrefab(R"({"name": "T", "components": [{"type": "SampleTray", "collectPoint": 9}]})", "t.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  const SampleTray& tray = *Instantiate(*prefab.value()).GetComponent<SampleTray>();
  // A tray built directly in code supplies the expected values, so changing a default in the class
  // does not break this test. Fields of the loaded tray that the JSON leaves out must equal it.
  const SampleTray defaults;
  EXPECT_EQ(tray.collectPoint, 9);
  EXPECT_EQ(tray.followSpeed, defaults.followSpeed);
  EXPECT_EQ(tray.pulseEase, defaults.pulseEase);
  EXPECT_EQ(tray.scaleCurve, defaults.scaleCurve);
  EXPECT_TRUE(tray.slots.empty());
  EXPECT_TRUE(tray.enabled());
}

TEST_F(PrefabLoad, NodesCarryNameActiveLayerTagTransformAndComponentState) {
  AssetDatabase db(RepoContent());
  // Layer names are resolved while parsing, so "Collectable" must be assigned to 6 before
  // ParsePrefab runs. The child gives the same layer by number instead.
  LayerMask::SetLayerName(6, "Collectable");
  DataResult<std::shared_ptr<const Prefab>> prefab = db.ParsePrefab(R"({
    "name": "Root", "layer": "Collectable", "tag": "Player",
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [{"type": "SampleSpin", "enabled": false}],
    "children": [{"name": "Off", "active": false, "layer": 6}]
  })", "n.json");
  // Reset after parsing but before the objects are built: the root still gets layer 6, which shows
  // that the template holds the number and not the name. Doing it ahead of the assertion also
  // keeps a failed parse from returning with the name still set.
  LayerMask::SetLayerName(6, "");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& root = Instantiate(*prefab.value());
  EXPECT_EQ(root.name(), "Root");
  EXPECT_EQ(root.layer(), 6);
  EXPECT_EQ(root.tag(), "Player");
  EXPECT_EQ(root.transform().localPosition(), Vector3(1, 2, 3));
  EXPECT_EQ(root.transform().localRotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(root.transform().localScale(), Vector3(2, 2, 2));
  // The component is created and attached even though the data disables it; "enabled" belongs to
  // the component, as "active" belongs to the node.
  EXPECT_FALSE(root.GetComponent<SampleSpin>()->enabled());
  GameObject& off = root.transform().GetChild(0).gameObject();
  EXPECT_FALSE(off.activeSelf());
  EXPECT_EQ(off.layer(), 6);
}

// Loads a level with two trays and a gate to show three things: an override affects one instance,
// fields without an override keep the nested prefab's value, and references stay within their own
// instance. It also loads the level again with "./" in the path and expects the very same shared
// template, so the cache works on the normalized path.
TEST_F(PrefabLoad, NestedInstancesTakeTheirOverridesAndKeepTheirOwnReferences) {
  AssetDatabase db(RepoContent());
  DataResult<std::shared_ptr<const Prefab>> level = db.LoadPrefab("tests/data/level_small.json");
  ASSERT_TRUE(level.ok()) << level.ErrorText();
  GameObject& root = Instantiate(*level.value());
  ASSERT_EQ(root.transform().childCount(), 3u);
  GameObject& first = root.transform().GetChild(0).gameObject();
  GameObject& gate = root.transform().GetChild(1).gameObject();
  GameObject& last = root.transform().GetChild(2).gameObject();

  const SampleTray& tray = *first.GetComponent<SampleTray>();
  EXPECT_EQ(first.name(), "Tray");
  EXPECT_EQ(first.transform().localPosition(), Vector3(0, 0, 10));
  EXPECT_EQ(first.transform().localScale(), Vector3(1, 0.2f, 1));  // the prefab's own scale stays
  EXPECT_EQ(tray.collectPoint, 7);                                  // overridden
  EXPECT_EQ(tray.followSpeed, 14.0f);                               // from tray.json
  ASSERT_EQ(tray.slots.size(), 4u);
  // The reference was written inside tray.json, so it must lead to the slot below this instance,
  // although the tray is now a child of the level.
  EXPECT_EQ(&tray.firstSlot->gameObject(), &first.transform().Find("Slots/Slot0")->gameObject());

  // gate.json loaded on its own gives a factor of 2, as the inheritance test below shows, so the 3
  // here comes from the level.
  EXPECT_EQ(gate.GetComponent<SampleMultiplyGate>()->factor, 3.0f);
  EXPECT_EQ(gate.GetComponent<SampleMultiplyGate>()->value, 3);
  EXPECT_EQ(gate.transform().Find("Sign")->gameObject().GetComponent<SampleLabel>()->text, "x3");

  EXPECT_EQ(last.name(), "LastTray");
  EXPECT_FALSE(last.activeSelf());
  const SampleTray& lastTray = *last.GetComponent<SampleTray>();
  // The first tray was overridden to 7. Finding 5 here shows that the override did not write into
  // the shared tray template.
  EXPECT_EQ(lastTray.collectPoint, 5);
  // Each instance's references point into that instance.
  EXPECT_TRUE(lastTray.firstSlot->transform().IsChildOf(last.transform()));
  EXPECT_NE(lastTray.firstSlot.get(), tray.firstSlot.get());

  // Each is cached under its own path, not under one of the prefabs loaded while it was built.
  EXPECT_EQ(db.LoadPrefab("tests/data/./level_small.json").value(), level.value());
  const auto nested = db.LoadPrefab("tests/data/gate.json");
  ASSERT_TRUE(nested.ok());
  EXPECT_NE(nested.value(), level.value());
  EXPECT_EQ(nested.value()->path(), "tests/data/gate.json");
}

// An override's object path starts at the root of the file that contains the override, not at the
// root of the nested instance. That lets an outer file connect an instance to its own nodes, but a
// path into an instance has to start with the instance's name.
TEST_F(PrefabLoad, OverrideValuesResolveInTheFileThatWritesThem) {
  TempContent content;
  content.Write("item.json", R"({"name": "Item", "components": [{"type": "SampleTray"}], "children": [{"name": "Inner"}]})");
  // "Marker" is a node of outer.json, "Item/Inner" a node inside the second instance.
  content.Write("outer.json", R"({"name": "Outer", "children": [
    {"name": "Marker"},
    {"prefab": "item.json", "name": "First", "overrides": {"SampleTray": {"anchor": "Marker", "collectPoint": 4}}},
    {"prefab": "item.json", "overrides": {"SampleTray": {"anchor": "Item/Inner"}}}
  ]})");
  AssetDatabase db(content.root());
  DataResult<std::shared_ptr<const Prefab>> outer = db.LoadPrefab("outer.json");
  ASSERT_TRUE(outer.ok()) << outer.ErrorText();
  // Nested nodes are counted too: Outer, Marker, First with its Inner, and Item with its Inner
  // make 6.
  EXPECT_EQ(outer.value()->nodeCount(), 6u);
  GameObject& root = Instantiate(*outer.value());
  GameObject& marker = root.transform().GetChild(0).gameObject();
  GameObject& first = root.transform().GetChild(1).gameObject();
  GameObject& second = root.transform().GetChild(2).gameObject();
  // item.json has no node called "Marker", so looking for it inside the instance would fail; it is
  // found among the nodes of outer.json.
  EXPECT_EQ(first.GetComponent<SampleTray>()->anchor.get(), &marker.transform());
  EXPECT_EQ(first.GetComponent<SampleTray>()->collectPoint, 4);
  // "Item" fits a single node here because the first instance was renamed to "First". The path
  // therefore leads to the second instance and on to its Inner child.
  EXPECT_EQ(second.GetComponent<SampleTray>()->anchor.get(), &second.transform().GetChild(0));
  // Neither item.json nor the override sets this field, so it keeps the component's default,
  // untouched by the 4 given to the first instance.
  EXPECT_EQ(second.GetComponent<SampleTray>()->collectPoint, 1);

  // Without the renaming, both instances are called "Item" and the same path fits two objects. The
  // load must then fail instead of taking the first match. Writing the file after the database was
  // created works because it is read when it is asked for.
  content.Write("twins.json", R"({"name": "Outer", "children": [
    {"prefab": "item.json"}, {"prefab": "item.json", "overrides": {"SampleTray": {"anchor": "Item/Inner"}}}
  ]})");
  EXPECT_EQ(db.LoadPrefab("twins.json").ErrorText(),
            "twins.json: /children/1/overrides/SampleTray/anchor: object path \"Item\" is ambiguous: 2 objects are named \"Item\"");
}

TEST_F(PrefabLoad, ATypesOwnDataRulesRunOnDeclarationsAndOverrides) {
  TempContent content;
  content.Write("gate.json", R"({"name": "Gate", "components": [{"type": "SampleMultiplyGate", "value": 3}]})");
  AssetDatabase db(content.root());
  // The override sets factor alone. The rule that a gate needs its value must not fire here, since
  // gate.json already supplies 3 and the override is just a partial change.
  EXPECT_TRUE(db.ParsePrefab(R"({"name": "L", "children": [{"prefab": "gate.json", "overrides":
      {"SampleMultiplyGate": {"factor": 2}}}]})", "fine.json").ok());
  // Holds two separate faults: a declared gate without a value, and an override that sets a
  // negative one. Both must show up in the result of one load.
  const auto bad = db.ParsePrefab(R"({"name": "L", "components": [{"type": "SampleMultiplyGate"}],
      "children": [{"prefab": "gate.json", "overrides": {"SampleMultiplyGate": {"value": -2}}}]})", "bad.json");
  ASSERT_FALSE(bad.ok());
  // A missing field has no path of its own, so the problem is placed on the component; the
  // negative value below has one and is placed on the field. Searching for the text leaves room
  // for other problems in the report.
  EXPECT_NE(bad.ErrorText().find("bad.json: /components/0: a gate needs its value"), std::string::npos)
      << bad.ErrorText();
  EXPECT_NE(bad.ErrorText().find("bad.json: /children/0/overrides/SampleMultiplyGate/value: a gate's value cannot be "
                                 "negative"),
            std::string::npos)
      << bad.ErrorText();
}

// The setter turns -2 into 2, so a loader that wrote straight to the stored value would leave -2
// and be noticed. The radiusSets counter shows how often the setter ran.
TEST_F(PrefabLoad, PropertiesGoThroughTheirSetters) {
  AssetDatabase db(RepoContent());
  DataResult<std::shared_ptr<const Prefab>> prefab =
      db.ParsePrefab(R"({"name": "S", "components": [{"type": "SampleSpin", "radius": -2}, {"type": "SampleSpin"}]})", "s.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& built = Instantiate(*prefab.value());
  // Two components of the same type on one object are allowed, and they come back in the order of
  // the file: the one with a radius first, the bare one second.
  const auto spins = built.GetComponents<SampleSpin>();
  EXPECT_EQ(spins[0]->radius(), 2.0f);
  EXPECT_EQ(spins[0]->radiusSets, 1);
  EXPECT_EQ(spins[1]->radiusSets, 0);  // absent: the setter is not called
  // GetComponent returns the first spin of the clone, the one whose radius was set. Its count of 1
  // shows that cloning does not run the setter repeatedly.
  const SampleSpin& copy = *Instantiate(built).GetComponent<SampleSpin>();
  EXPECT_EQ(copy.radius(), 2.0f);
  EXPECT_EQ(copy.radiusSets, 1);
}

TEST_F(PrefabLoad, DerivedTypesInheritRegisteredFieldsAndMethods) {
  const ComponentTypeInfo& gate = *ComponentRegistry::Global().Find("SampleMultiplyGate");
  const ComponentTypeInfo& base = *ComponentRegistry::Global().Find("SampleGateBase");
  EXPECT_TRUE(gate.IsA(base));
  // The base type is registered so that its fields and methods can be inherited and references can
  // ask for it, but data cannot create one. The table below expects an error for a prefab that
  // tries.
  EXPECT_FALSE(base.canCreate());
  // Inherited fields come first: "value" from the base at index 0, then the derived type's own
  // "factor".
  ASSERT_EQ(gate.fields().size(), 2u);
  EXPECT_EQ(gate.fields()[0]->name(), "value");
  EXPECT_NE(gate.FindMethod("Open"), nullptr);

  AssetDatabase db(RepoContent());
  DataResult<std::shared_ptr<const Prefab>> prefab = db.LoadPrefab("tests/data/gate.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  // Asking the template for the base type succeeds although its root carries the derived one, the
  // same relation IsA reports above.
  EXPECT_TRUE(prefab.value()->RootHas(base));
  const SampleMultiplyGate& g = *Instantiate(*prefab.value()).GetComponent<SampleMultiplyGate>();
  EXPECT_EQ(g.value, 3);
  EXPECT_EQ(g.factor, 2.0f);
}

// One faulty set of files with the exact report it must give. The problems are compared as a whole
// list, so an extra, missing or reordered entry fails the case.
struct BadCase {
  // Printed when the case fails, since the test runs through the whole table in one loop.
  const char* name;
  std::map<std::string, std::string> files;  // the first in name order is loaded
  std::vector<std::string> problems;
};

// Wraps the given fields in a tray whose child "Kid" has no components, which suits cases about
// paths and missing components. The text is placed after a comma, so it must hold at least one
// field: an empty string would leave a trailing comma and turn the case into a syntax error.
std::string TrayWith(const std::string& fields) {
  return R"({"name": "T", "components": [{"type": "SampleTray", )" + fields + R"(}], "children": [{"name": "Kid"}]})";
}

// Several entries hold more than one fault, because a load is expected to go on after the first
// problem and report the rest in the same pass. Syntax errors and duplicate keys are listed alone.
const std::vector<BadCase>& BadCases() {
  // Paths in the messages follow JSON Pointer, where a slash inside a key is written "~1": the
  // override key "Kid/SampleSlot" appears as "Kid~1SampleSlot". A nested prefab that fails is
  // mentioned at each place that uses it, but its own problems are listed once, after the first
  // use. In a cycle the chain starts with the file being loaded and ends where a file repeats.
  static const std::vector<BadCase> cases = {
      {"malformed JSON",
       {{"a.json", "{\"name\": \"X\",\n \"active\": tru\n}"}},
       {"a.json: line 2, column 15: malformed JSON: syntax error while parsing value - invalid literal; last read: '\"active\": tru<U+000A>'"}},
      {"unknown component type",
       {{"a.json", R"({"components": [{"type": "SampleSlot"}, {"type": "Nope"}]})"}},
       {"a.json: /components/1/type: unknown component type \"Nope\""}},
      {"type that cannot be created",
       {{"a.json", R"({"components": [{"type": "SampleGateBase"}]})"}},
       {"a.json: /components/0/type: component type \"SampleGateBase\" cannot be created from data"}},
      {"unknown field",
       {{"a.json", R"({"components": [{"type": "SampleSlot", "indx": 1}]})"}},
       {"a.json: /components/0/indx: unknown field \"indx\" of SampleSlot"}},
      {"wrong type",
       {{"a.json", R"({"components": [{"type": "SampleSlot", "index": "7a"}]})"}},
       {"a.json: /components/0/index: expected an integer, found \"7a\""}},
      {"out of range",
       {{"a.json", R"({"components": [{"type": "SampleSlot", "index": 3000000000}]})"}},
       {"a.json: /components/0/index: expected a 32-bit integer, found 3000000000"}},
      {"wrong types everywhere",
       {{"a.json", TrayWith(R"("followSpeed": [1], "upgradeFrom": 1, "pulseEase": "OutQuadd", "holeLayer": ["Nope"], "scaleCurve": [[0, 1], [0, 2]])")}},
       {"a.json: /components/0/followSpeed: expected a number, found an array",
        "a.json: /components/0/upgradeFrom: expected true or false, found 1",
        "a.json: /components/0/pulseEase: expected an ease name (\"Linear\", \"OutQuad\", ...), found \"OutQuadd\"",
        "a.json: /components/0/holeLayer/0: unknown layer \"Nope\"",
        "a.json: /components/0/scaleCurve/1: two keys at time 0"}},
      {"enum by name",
       {{"a.json", R"({"components": [{"type": "SampleLabel", "shape": "Triangle", "color": "#12345"}]})"}},
       {"a.json: /components/0/shape: expected one of \"Round\", \"Square\", \"Star\", found \"Triangle\"",
        "a.json: /components/0/color: expected a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]), found \"#12345\""}},
      {"missing node and component",
       {{"a.json", TrayWith(R"("anchor": "Nope", "firstSlot": "Kid", "slots": ["Kid/Deeper"])")}},
       {"a.json: /components/0/anchor: no object at path \"Nope\"",
        "a.json: /components/0/firstSlot: no component SampleSlot on \"Kid\"",
        "a.json: /components/0/slots/0: no object at path \"Kid/Deeper\""}},
      {"ambiguous path",
       {{"a.json", R"({"components": [{"type": "SampleTray", "anchor": "Twin"}], "children": [{"name": "Twin"}, {"name": "Twin"}]})"}},
       {"a.json: /components/0/anchor: object path \"Twin\" is ambiguous: 2 objects are named \"Twin\""}},
      {"missing and escaping assets",
       {{"a.json", TrayWith(R"("hitEffect": "effects/missing.json")")}},
       {"a.json: /components/0/hitEffect: asset \"effects/missing.json\" not found"}},
      {"escaping asset path",
       {{"a.json", TrayWith(R"("hitEffect": "effects/../../secret.json")")}},
       {"a.json: /components/0/hitEffect: asset path \"effects/../../secret.json\" leaves the content folder"}},
      {"absolute asset path",
       {{"a.json", TrayWith(R"("hitEffect": "/etc/passwd")")}},
       {"a.json: /components/0/hitEffect: asset path \"/etc/passwd\" is absolute; asset paths are relative to the content folder"}},
      {"bad bindings",
       {{"a.json", TrayWith(R"("onCollected": [{"target": "Kid", "method": "SampleSpin.Spin"}, {"target": ".", "method": "SampleTray.Jump"}, {"target": ".", "method": "SampleTray.Collect", "argument": 1}, {"target": ".", "method": "Collect"}])")}},
       {"a.json: /components/0/onCollected/0/method: no component SampleSpin on \"Kid\"",
        "a.json: /components/0/onCollected/1/method: SampleTray has no method \"Jump\"",
        "a.json: /components/0/onCollected/2/argument: SampleTray.Collect takes no argument",
        "a.json: /components/0/onCollected/3/method: expected a method written \"Type.Method\", found \"Collect\""}},
      {"binding that needs an argument",
       {{"a.json", R"({"components": [{"type": "SampleSpin"}, {"type": "SampleTray", "onCollected": [{"target": ".", "method": "SampleSpin.SpinBy"}]}]})"}},
       {"a.json: /components/1/onCollected/0/method: SampleSpin.SpinBy needs an argument (an integer)"}},
      {"unknown keys",
       {{"a.json", R"({"nmae": "X", "transform": {"positon": [0, 0, 0]}, "layer": "Nope", "dontDestroyOnLoad": true})"}},
       {"a.json: /nmae: unknown key \"nmae\"", "a.json: /transform/positon: unknown key \"positon\" of a transform",
        "a.json: /layer: unknown layer \"Nope\"",
        "a.json: /dontDestroyOnLoad: only root objects of a scene can be kept across scene loads"}},
      {"duplicate key", {{"a.json", R"({"name": "A", "name": "B"})"}}, {"a.json: /name: duplicate key \"name\""}},
      {"the issue's example: a bad override deep in a level",
       {{"levels/level03.json", R"({"name": "Level", "children": [{"name": "Start"}, {"prefab": "prefabs/tray.json", "position": [1, 0, 30], "overrides": {"SampleTray": {"collectPoint": "7a"}}}]})"},
        {"prefabs/tray.json", TrayWith("\"collectPoint\": 2")}},
       {"levels/level03.json: /children/1/overrides/SampleTray/collectPoint: expected an integer, found \"7a\""}},
      {"overrides of a missing component or field",
       {{"level.json", R"({"children": [{"prefab": "tray.json", "overrides": {"SampleLabel": {"text": "x"}, "Kid/SampleSlot": {}, "SampleTray": {"colectPoint": 1}, "Nope/SampleTray": {}}}]})"},
        {"tray.json", TrayWith("\"collectPoint\": 2")}},
       {"level.json: /children/0/overrides/SampleLabel: no component SampleLabel on the instance's root",
        "level.json: /children/0/overrides/Kid~1SampleSlot: no component SampleSlot on \"Kid\"",
        "level.json: /children/0/overrides/SampleTray/colectPoint: unknown field \"colectPoint\" of SampleTray",
        "level.json: /children/0/overrides/Nope~1SampleTray: no object at path \"Nope\""}},
      {"a broken nested prefab, used twice, is reported once with its own file",
       {{"level.json", R"({"children": [{"prefab": "tray.json"}, {"prefab": "tray.json"}, {"prefab": "missing.json"}]})"},
        {"tray.json", TrayWith("\"collectPoint\": 2.5")}},
       {"level.json: /children/0/prefab: prefab \"tray.json\" failed to load",
        "tray.json: /components/0/collectPoint: expected an integer, found 2.5",
        "level.json: /children/1/prefab: prefab \"tray.json\" failed to load",
        "level.json: /children/2/prefab: asset \"missing.json\" not found"}},
      {"nested prefab cycle",
       {{"a.json", R"({"name": "A", "children": [{"prefab": "b.json"}]})"},
        {"b.json", R"({"name": "B", "children": [{"name": "Deep", "children": [{"prefab": "a.json"}]}]})"}},
       {"a.json: /children/0/prefab: prefab \"b.json\" failed to load",
        "b.json: /children/0/children/0/prefab: nested prefab cycle: a.json -> b.json -> a.json"}},
      {"a prefab that contains itself",
       {{"a.json", R"({"name": "A", "children": [{"prefab": "./a.json"}]})"}},
       {"a.json: /children/0/prefab: nested prefab cycle: a.json -> a.json"}},
  };
  // The table is a function-local static, built on the first call and kept until the program ends,
  // so returning a reference to it is valid.
  return cases;
}

TEST_F(PrefabLoad, EveryProblemIsReportedWithItsFileAndJsonPath) {
  for (const BadCase& c : BadCases()) {
    // Each case gets its own folder and its own database. Many cases reuse names such as a.json,
    // and a shared folder or cache would let one case see another's files.
    TempContent content;
    for (const auto& [path, text] : c.files) content.Write(path, text);
    AssetDatabase db(content.root());
    // Files are kept in name order; each case loads its first one.
    DataResult<std::shared_ptr<const Prefab>> result = db.LoadPrefab(c.files.begin()->first);
    // Stops the whole test at the first case that loads unexpectedly, while a wrong report below
    // is noted and the loop goes on to the next case.
    ASSERT_FALSE(result.ok()) << c.name;
    std::vector<std::string> lines;
    for (const Diagnostic& d : result.problems()) lines.push_back(d.ToString());
    EXPECT_EQ(lines, c.problems) << c.name;
  }
}

TEST_F(PrefabLoad, AssetPathsNeverLeaveTheContentFolder) {
  TempContent content;
  content.Write("inside.json", R"({"name": "Inside"})");
  // The target outside really exists, so the refusals below come from the path rules and not from
  // a file that could not be found.
  TempContent::WriteFile(content.outside() / "secret.json", R"({"name": "Secret"})");
  // The two links separate two situations: "linked" leads out of the content folder and must be
  // refused, "alias.json" leads to a file within it and must load. Telling them apart takes the
  // resolved location, not just the text of the path.
  std::filesystem::create_directory_symlink(content.outside(), content.root() / "linked");
  std::filesystem::create_symlink(content.root() / "inside.json", content.root() / "alias.json");
  AssetDatabase db(content.root());
  // The table stores the pointer from c_str(), so this string has to be declared before the table
  // and stay unchanged while the loop runs.
  const std::string absolute = (content.outside() / "secret.json").string();

  struct Case {
    const char* path;
    const char* problem;  // nullptr: loads
  };
  // Any ".." that appears here is refused by its text: "a/../inside.json" would end up inside the
  // folder again and still fails. The backslash is doubled in the expected message because the
  // path is quoted with escapes.
  const Case cases[] = {
      {"inside.json", nullptr},
      {"./inside.json", nullptr},
      {"alias.json", nullptr},  // a link that stays inside is fine
      {"../outside/secret.json", "asset path \"../outside/secret.json\" leaves the content folder"},
      {"a/../inside.json", "asset path \"a/../inside.json\" leaves the content folder"},
      {absolute.c_str(), nullptr},
      {"linked/secret.json", "asset path \"linked/secret.json\" links outside the content folder"},
      {"sub\\inside.json", "asset path \"sub\\\\inside.json\" contains a backslash; use '/'"},
      {"", "empty asset path"},
      {"missing.json", "asset \"missing.json\" not found"},
  };
  for (const Case& c : cases) {
    DataResult<std::shared_ptr<const Prefab>> r = db.LoadPrefab(c.path);
    std::string expected = c.problem ? c.problem : "";
    if (std::string(c.path).front() == '/') {
      // The temporary folder's location is known only at run time, so the message for the absolute
      // path is put together here and replaces the nullptr of its row.
      expected = "asset path \"" + std::string(c.path) + "\" is absolute; asset paths are relative to the content folder";
    }
    // After the step above, an empty expectation means that the path must load.
    if (expected.empty()) {
      EXPECT_TRUE(r.ok()) << c.path << ": " << r.ErrorText();
    } else {
      ASSERT_FALSE(r.ok()) << c.path;
      // Compares the full text, so a refusal for a different reason than the expected one also
      // fails.
      EXPECT_EQ(r.ErrorText(), expected);
    }
  }
}

}  // namespace
}  // namespace datatest
