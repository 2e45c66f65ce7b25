// Building objects: from prefab templates and from live objects, references resolved inside the
// copy, designer-bound events, and loads that fail without leaving anything behind.
#include "engine/data/Instantiate.h"

#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace datatest {
namespace {

using namespace engine;
using sample::SampleLabel;
using sample::SampleSlot;
using sample::SampleSpin;
using sample::SampleTray;

// A component that was never registered: data cannot name it, clones cannot copy it.
class Unregistered : public Behaviour {};

// Gives each test a running engine, a database over the repository content and the loaded tray
// template. gtest builds a fresh fixture per test, and members are destroyed in reverse order, so
// the template and the database go before the engine they were used with.
class InstantiateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration comes before the load, because tray.json names the sample component types and
    // data cannot name a type that was never registered.
    RegisterSamples();
    DataResult<std::shared_ptr<const Prefab>> tray = db.LoadPrefab("tests/data/tray.json");
    // A fatal failure in SetUp makes gtest skip the test body, so the tests can dereference
    // trayPrefab without checking it.
    ASSERT_TRUE(tray.ok()) << tray.ErrorText();
    trayPrefab = tray.value();
  }

  Engine engine;
  AssetDatabase db{RepoContent()};
  std::shared_ptr<const Prefab> trayPrefab;
};

TEST_F(InstantiateTest, PrefabCopiesResolveTheirReferencesInsideThemselves) {
  GameObject& parent = GameObject::Create("Track");
  parent.transform().SetPosition(Vector3(0, 0, 100));
  // The parent stands at z = 100, which tells world from local placement: read as a local
  // position, (1, 2, 3) would put the copy at z = 103 in the world.
  GameObject& a = Instantiate(*trayPrefab, Vector3(1, 2, 3), Quaternion::Euler(0, 90, 0), &parent.transform());
  GameObject& b = Instantiate(*trayPrefab, Vector3(5, 0, 0), Quaternion::identity());

  EXPECT_EQ(a.transform().parent(), &parent.transform());
  EXPECT_TRUE(Vector3::Approximately(a.transform().position(), Vector3(1, 2, 3), 1e-5f));  // world pose
  EXPECT_EQ(a.transform().rotation(), Quaternion::Euler(0, 90, 0));
  EXPECT_EQ(a.transform().localScale(), Vector3(1, 0.2f, 1));
  EXPECT_EQ(a.tag(), "Collectable");

  for (GameObject* copy : {&a, &b}) {
    const SampleTray& tray = *copy->GetComponent<SampleTray>();
    EXPECT_EQ(tray.collectPoint, 5);
    EXPECT_EQ(tray.anchor.get(), copy->transform().Find("Anchor"));
    ASSERT_EQ(tray.slots.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(&tray.slots[i]->gameObject(), &copy->transform().Find("Slots/Slot" + std::to_string(i))->gameObject());
      EXPECT_EQ(tray.slots[i]->index, static_cast<int32_t>(i));
    }
    EXPECT_EQ(tray.firstSlot.get(), tray.slots[0].get());
    EXPECT_EQ(tray.awakeSlotCount, 4) << "Awake runs after the fields are set";
    EXPECT_EQ(tray.hitEffect.path(), "tests/data/hit_effect.json");
    EXPECT_FALSE(copy->transform().Find("Fx")->gameObject().activeSelf());
  }
  EXPECT_NE(a.GetComponent<SampleTray>()->firstSlot.get(), b.GetComponent<SampleTray>()->firstSlot.get());

  // The designer's binding calls the copy's own Fx.
  a.GetComponent<SampleTray>()->onCollected.Invoke();
  // The binding is written once in the template but aimed separately in each copy: invoking a's
  // event counts 1 on a's Fx and leaves b's at 0.
  EXPECT_EQ(a.transform().Find("Fx")->gameObject().GetComponent<SampleSpin>()->spins, 1);
  EXPECT_EQ(b.transform().Find("Fx")->gameObject().GetComponent<SampleSpin>()->spins, 0);
}

// Changes the live object away from its template before cloning, so that a clone rebuilt from
// tray.json would be caught. References into the tree must follow the clone, and references out of
// it must stay.
TEST_F(InstantiateTest, LiveClonesCopyCurrentValuesAndRemapInternalReferences) {
  GameObject& original = Instantiate(*trayPrefab);
  GameObject& outsider = GameObject::Create("Outsider");
  SampleTray& tray = *original.GetComponent<SampleTray>();
  tray.collectPoint = 42;
  // Drops Slot3 from the list but leaves its object in the tree, so the clone must report three
  // slots where the template has four.
  tray.slots.pop_back();
  tray.anchor = outsider.transform();  // outside the cloned tree: stays
  tray.SetEnabled(false);
  original.transform().Find("Label")->gameObject().GetComponent<SampleLabel>()->text = "42";
  GameObject& extra = GameObject::Create("Extra", &original.transform());
  // A child pointing back at the root: remapping has to cover references that go up the tree, or
  // the clone's occupant would still be the original.
  extra.AddComponent<SampleSlot>().occupant = original;

  GameObject& clone = Instantiate(original, &outsider.transform());
  const SampleTray& copy = *clone.GetComponent<SampleTray>();
  EXPECT_EQ(copy.collectPoint, 42);
  EXPECT_FALSE(copy.enabled());
  EXPECT_EQ(copy.anchor.get(), &outsider.transform());
  ASSERT_EQ(copy.slots.size(), 3u);
  EXPECT_EQ(&copy.slots[0]->gameObject(), &clone.transform().Find("Slots/Slot0")->gameObject());
  EXPECT_EQ(copy.firstSlot.get(), copy.slots[0].get());
  EXPECT_EQ(clone.transform().Find("Label")->gameObject().GetComponent<SampleLabel>()->text, "42");
  EXPECT_EQ(clone.transform().Find("Extra")->gameObject().GetComponent<SampleSlot>()->occupant.get(), &clone);
  EXPECT_EQ(clone.transform().parent(), &outsider.transform());
  EXPECT_FALSE(clone.transform().Find("Fx")->gameObject().activeSelf());

  // The cloned tray is disabled and its Fx inactive, yet the binding still runs: Invoke is held
  // back by neither state.
  clone.GetComponent<SampleTray>()->onCollected.Invoke();
  EXPECT_EQ(clone.transform().Find("Fx")->gameObject().GetComponent<SampleSpin>()->spins, 1);
  EXPECT_EQ(original.transform().Find("Fx")->gameObject().GetComponent<SampleSpin>()->spins, 0);

  // Cloning a component clones its object and hands back the matching component.
  SampleSlot& slot = *original.transform().Find("Slots/Slot2")->gameObject().GetComponent<SampleSlot>();
  SampleSlot& slotCopy = Instantiate(slot, Vector3(0, 5, 0), Quaternion::identity());
  EXPECT_NE(&slotCopy, &slot);
  EXPECT_EQ(slotCopy.index, 2);
  EXPECT_EQ(slotCopy.transform().position(), Vector3(0, 5, 0));
}

TEST_F(InstantiateTest, CloningAnUnregisteredComponentBuildsNothing) {
  GameObject& original = Instantiate(*trayPrefab);
  // The unregistered component sits on a child, so the clone has to look below the root to find
  // that it cannot be copied.
  original.transform().Find("Body")->gameObject().AddComponent<Unregistered>();
  const size_t before = SceneManager::GetActiveScene().objectCount();
  EXPECT_THROW(Instantiate(original), NotSupportedException);
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), before);
}

TEST_F(InstantiateTest, SceneEventsPassFixedOrEventArgumentsAndSkipDestroyedTargets) {
  // One prefab covers an integer, a string and a boolean argument plus a method that takes none,
  // with targets on the root itself and on a child, and methods on components and on the
  // GameObject.
  DataResult<std::shared_ptr<const Prefab>> prefab = db.ParsePrefab(R"({
    "name": "Root",
    "components": [{"type": "SampleSpin"}, {"type": "SampleLabel"}, {"type": "SampleTray", "onCollected": [
      {"target": ".", "method": "SampleSpin.SpinBy", "argument": 5},
      {"target": ".", "method": "SampleLabel.Show", "argument": "collected"},
      {"target": "Door", "method": "GameObject.SetActive", "argument": false},
      {"target": "Door", "method": "SampleSpin.Spin"}
    ]}],
    "children": [{"name": "Door", "components": [{"type": "SampleSpin"}]}]
  })", "events.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& root = Instantiate(*prefab.value());
  GameObject& door = root.transform().GetChild(0).gameObject();
  SampleTray& tray = *root.GetComponent<SampleTray>();
  int listened = 0;
  tray.onCollected.AddListener([&] { ++listened; });

  tray.onCollected.Invoke();
  EXPECT_EQ(root.GetComponent<SampleSpin>()->spins, 5);
  EXPECT_EQ(root.GetComponent<SampleLabel>()->log, std::vector<std::string>{"collected"});
  EXPECT_FALSE(door.activeSelf());
  // The third binding has just switched the door off, and the fourth still spins it: an inactive
  // target is called, whereas a destroyed one is skipped.
  EXPECT_EQ(door.GetComponent<SampleSpin>()->spins, 1);
  EXPECT_EQ(listened, 1);

  Destroy(door);
  // Runs a frame so that the destruction is complete before the second Invoke. From here on the
  // door reference must not be used.
  engine.Tick(0.02f);
  tray.onCollected.Invoke();  // the door's bindings are skipped
  EXPECT_EQ(root.GetComponent<SampleSpin>()->spins, 10);
  EXPECT_EQ(listened, 2);
}

TEST_F(InstantiateTest, AFailedLevelLoadIsReportedAndLeavesNothingInTheScene) {
  TempContent content;
  content.Write("prefabs/tray.json", R"({"name": "Tray", "components": [{"type": "SampleTray"}]})");
  content.Write("prefabs/broken.json", R"({"name": "Broken", "components": [{"type": "SampleSlot", "index": true}]})");
  // The broken prefab is the third child, behind two good trays, so a loader that built objects
  // while reading would leave two trays behind.
  content.Write("levels/level03.json", R"({"name": "Level", "children": [
    {"prefab": "prefabs/tray.json"}, {"prefab": "prefabs/tray.json"}, {"prefab": "prefabs/broken.json"}]})");
  AssetDatabase local(content.root());
  const size_t before = SceneManager::GetActiveScene().objectCount();
  LogCapture log;

  DataResult<Ref<GameObject>> level = Instantiate(AssetRef<Prefab>(local, "levels/level03.json"), Vector3::zero(),
                                                  Quaternion::identity());
  ASSERT_FALSE(level.ok());
  // The first line names the place in the level that asked for the prefab, the second the cause in
  // the nested file, where the integer field index was given true.
  EXPECT_EQ(level.ErrorText(),
            "levels/level03.json: /children/2/prefab: prefab \"prefabs/broken.json\" failed to load\n"
            "prefabs/broken.json: /components/0/index: expected an integer, found true");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "prefabs/broken.json: /components/0/index: expected an integer, found true"));
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), before);

  // A template whose root lacks the wanted component is refused the same way.
  DataResult<Ref<SampleSlot>> wrong =
      Instantiate(PrefabRef<SampleSlot>(local, "prefabs/tray.json"), Vector3::zero(), Quaternion::identity());
  // The file itself is valid and its root has a SampleTray; the refusal comes from the component
  // type that PrefabRef asks for.
  ASSERT_FALSE(wrong.ok());
  EXPECT_EQ(wrong.ErrorText(), "prefabs/tray.json: the root carries no SampleSlot component");
  EXPECT_EQ(SceneManager::GetActiveScene().objectCount(), before);

  DataResult<Ref<SampleTray>> right =
      Instantiate(PrefabRef<SampleTray>(local, "prefabs/tray.json"), Vector3(0, 0, 4), Quaternion::identity());
  ASSERT_TRUE(right.ok()) << right.ErrorText();
  EXPECT_EQ(right.value()->transform().position(), Vector3(0, 0, 4));
}

}  // namespace
}  // namespace datatest
