// Scene loading through the build list: by name and build index, objects kept across loads, and
// scene files that fail to load.
#include "engine/data/SceneList.h"

#include <gtest/gtest.h>

#include "DataTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/EngineComponents.h"
#include "game/GameComponents.h"

namespace datatest {
namespace {

using namespace engine;
using sample::SampleSpin;
using sample::SampleTray;

// Searches the loaded scenes in order and returns the first root with this name; children are not
// looked at. Null means that no loaded scene has such a root, which the tests below use to show
// that a refused load left nothing behind.
GameObject* FindRoot(std::string_view name) {
  for (size_t s = 0; s < SceneManager::sceneCount(); ++s) {
    for (GameObject* root : SceneManager::GetSceneAt(s).GetRootGameObjects()) {
      if (root->name() == name) return root;
    }
  }
  return nullptr;
}

// Each test gets its own content folder, with two good scenes and one bad one. The order of the
// members matters: db is built from content.root(), so content has to be declared before it, and
// the engine, declared last, is destroyed first.
class SceneListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSamples();
    content.Write("scenes/build.json", R"({"scenes": [
      {"name": "First", "path": "scenes/first.json"},
      {"name": "Second", "path": "scenes/second.json"},
      {"name": "Broken", "path": "scenes/broken.json"}
    ]})");
    // Temp's anchor names Keeper, a root beside it and not a child of its own, so the reference
    // can only resolve across the whole scene.
    content.Write("scenes/first.json", R"({"roots": [
      {"name": "Keeper", "dontDestroyOnLoad": true, "components": [{"type": "SampleSpin"}]},
      {"name": "Temp", "components": [{"type": "SampleTray", "anchor": "Keeper"}]}
    ]})");
    // The root comes from a prefab named "Tray" but is renamed here, so finding "SecondTray" also
    // shows that the scene's name wins over the prefab's.
    content.Write("scenes/second.json", R"({"roots": [{"prefab": "tray.json", "name": "SecondTray"}]})");
    content.Write("tray.json", R"({"name": "Tray", "components": [{"type": "SampleTray"}]})");
    // The faulty root comes second on purpose: a loader that created objects while still reading
    // would leave "Half" behind.
    content.Write("scenes/broken.json", R"({"roots": [{"name": "Half"}, {"name": "Bad", "components": [{"type": "Nope"}]}]})");
  }

  TempContent content;
  AssetDatabase db{content.root()};
  Engine engine;
};

TEST_F(SceneListTest, LoadsScenesByNameAndIndexAndKeepsMarkedObjects) {
  DataResult<SceneList> list = SceneList::Load(db);
  ASSERT_TRUE(list.ok()) << list.ErrorText();
  EXPECT_EQ(list.value().IndexOf("Second"), 1);
  // The LoadScene calls below pass only a name or an index, so the list has to be installed before
  // them.
  list.value().Install(db);

  ASSERT_TRUE(SceneManager::LoadScene("First"));
  engine.Tick(0.02f);
  GameObject* keeper = FindRoot("Keeper");
  GameObject* temp = FindRoot("Temp");
  ASSERT_NE(keeper, nullptr);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->scene().name(), "First");
  EXPECT_EQ(temp->scene().path(), "scenes/first.json");
  EXPECT_EQ(temp->GetComponent<SampleTray>()->anchor.get(), &keeper->transform());  // across roots
  // The raw pointers may dangle after the next load. A Ref can still be tested then, and turns
  // false once its object is destroyed.
  Ref<GameObject> keeperRef = *keeper;
  Ref<GameObject> tempRef = *temp;

  // Build indices count from 0, so 1 is "Second". With no mode given the load replaces "First":
  // Temp goes, while the marked Keeper survives.
  ASSERT_TRUE(SceneManager::LoadScene(1));
  engine.Tick(0.02f);
  EXPECT_TRUE(keeperRef);
  EXPECT_FALSE(tempRef);
  GameObject* second = FindRoot("SecondTray");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->scene().buildIndex(), 1);
  EXPECT_NE(second->GetComponent<SampleTray>(), nullptr);
}

TEST_F(SceneListTest, ASceneThatCannotLoadIsRefusedAndTheCurrentScenesStay) {
  SceneList::Load(db).value().Install(db);
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  engine.Tick(0.02f);
  ASSERT_NE(FindRoot("Temp"), nullptr);
  // The log is created anew in each pass, so both modes have to report the error themselves. Temp
  // must outlive the Single pass for the Additive pass to find it.
  for (LoadSceneMode mode : {LoadSceneMode::Single, LoadSceneMode::Additive}) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Broken", mode));
    engine.Tick(0.02f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "scenes/broken.json: /roots/1/components/0/type: unknown component type \"Nope\""));
    EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
    EXPECT_EQ(FindRoot("Half"), nullptr);
    EXPECT_NE(FindRoot("Temp"), nullptr) << "a refused load must not unload the current scene";
  }
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Unlisted"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene 'Unlisted' couldn't be loaded: it is not in the scene list"));
  // The list has three entries, so the valid indices are 0 to 2.
  EXPECT_FALSE(SceneManager::LoadScene(7));
}

TEST_F(SceneListTest, BadListsAreReported) {
  content.Write("scenes/bad.json", R"({"scenes": [
    {"name": "A", "path": "scenes/first.json"}, {"name": "A", "path": "scenes/second.json"},
    {"name": "B", "path": "scenes/none.json"}, {"name": "C"}, {"name": "D", "path": "../x.json", "extra": 1}
  ]})");
  DataResult<SceneList> bad = SceneList::Load(db, "scenes/bad.json");
  ASSERT_FALSE(bad.ok());
  // The whole text is compared, so one load has to gather the faults of all entries, in list
  // order, and not stop at the first. A duplicate is reported at its second use, and entry 4 gives
  // two lines, one for its path and one for its extra key.
  EXPECT_EQ(bad.ErrorText(),
            "scenes/bad.json: /scenes/1/name: scene \"A\" is listed twice\n"
            "scenes/bad.json: /scenes/2/path: asset \"scenes/none.json\" not found\n"
            "scenes/bad.json: /scenes/3: a scene entry needs a \"name\" and a \"path\"\n"
            "scenes/bad.json: /scenes/4/path: asset path \"../x.json\" leaves the content folder\n"
            "scenes/bad.json: /scenes/4/extra: unknown key \"extra\" of a scene entry");
}

// Runs on the repository's own content instead of the fixture's. Engine and game components are
// registered first because the scene files name them by type. The files are only read through the
// database, so no Engine is needed.
TEST(ShippedSceneList, StartsWithLogoLoadingAndGameSceneAndEveryFileLoads) {
  RegisterEngineComponents();
  Game::RegisterGameComponents(ComponentRegistry::Global());
  AssetDatabase db(RepoContent());
  DataResult<SceneList> list = SceneList::Load(db);
  ASSERT_TRUE(list.ok()) << list.ErrorText();
  // This has to be an ASSERT: the next lines index entries 0 to 2. Further scenes may follow them.
  ASSERT_GE(list.value().scenes().size(), 3u);
  EXPECT_EQ(list.value().scenes()[0].name, "Logo");
  EXPECT_EQ(list.value().scenes()[1].name, "Loading");
  EXPECT_EQ(list.value().scenes()[2].name, "GameScene");
  for (const SceneListEntry& entry : list.value().scenes()) {
    DataResult<std::shared_ptr<const Prefab>> scene = db.LoadScene(entry.path);
    EXPECT_TRUE(scene.ok()) << entry.name << ": " << scene.ErrorText();
  }
}

}  // namespace
}  // namespace datatest
