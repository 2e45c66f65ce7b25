// The game manager's creation step and its binders, in worlds built here: what it needs, the
// order it binds in, and what it does without its optional managers.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/frame/GameManager.h"
#include "game/frame/GameManagerEventBinderTable.h"
#include "game/frame/LevelMono.h"
#include "game/frame/Singleton.h"
#include "support/GameTestContext.h"

namespace {

using namespace Game::Scripts::Managers;
using KelvorCore::Scripts::IGameManagerEventBinder;
using KelvorCore::Scripts::Singleton;

// The order is compared by concrete class. The pointers are typed as the interface, so typeid is
// applied to the dereferenced object to get the class behind it.
TEST(GameManagerEventBinderTableTest, BindersComeInTheirFixedOrderOnce) {
  kvtest::GameTestContext context;
  const std::vector<IGameManagerEventBinder*> binders = Singleton::GetImplementationsOf<IGameManagerEventBinder>();
  std::vector<std::type_index> types;
  for (IGameManagerEventBinder* binder : binders) types.emplace_back(typeid(*binder));
  // Vector equality needs the same length and positions, so a missing, extra or swapped binder
  // fails here.
  EXPECT_EQ(types, (std::vector<std::type_index>{typeid(AudioManagerEventBinding), typeid(GameManagerEventBinding),
                                                 typeid(InputManagerEventBinding), typeid(LevelManagerEventBinding),
                                                 typeid(ScoreManagerEventBinding), typeid(UIManagerEventBinding),
                                                 typeid(UpgradeManagerEventBinding)}));
  // The second request must return the very same pointers, which shows that the binders are not
  // built anew for each query.
  EXPECT_EQ(Singleton::GetImplementationsOf<IGameManagerEventBinder>(), binders);
}

// A minimal game scene built in code: the game manager first, then a level manager with the
// shipped levels and a UI manager with its fader; nothing optional.
class MinimalGameTest : public ::testing::Test {
 protected:
  kvtest::GameTestContext context;
  // Members are initialised in declaration order, so the context exists before this object is
  // created in its world. Keep it above root.
  engine::GameObject& root = MakeInactive();

  // The root stays inactive so that components added under it do not start yet. A test can fill
  // their fields first, then SetActive(true) on the root starts the whole tree.
  static engine::GameObject& MakeInactive() {
    engine::GameObject& go = engine::GameObject::Create("Game");
    go.SetActive(false);
    return go;
  }
  engine::GameObject& Child(const char* name) { return engine::GameObject::Create(name, &root.transform()); }
  GameManager& AddGameManager() { return Child("GameManager").AddComponent<GameManager>(); }
  LevelManager& AddLevelManager() {
    auto& levels = Child("LevelManager").AddComponent<LevelManager>();
    for (const char* path : {"levels/level01.json", "levels/level02.json"}) {
      // Entries are addressed from zero: index 0 is Level01 and index 1 is Level02.
      levels.levelList.push_back(context.Prefab<KelvorCore::Scripts::LevelMono>(path));
    }
    return levels;
  }
  UIManager& AddUIManager(bool withFader = true) {
    engine::GameObject& object = Child("UI");
    auto& ui = object.AddComponent<UIManager>();
    ui.prefixLevelText = "关卡 ";
    auto& label = engine::GameObject::Create("LevelText", &object.transform()).AddComponent<engine::ui::Text>();
    ui.levelNumberText = &label;
    if (withFader) {
      engine::GameObject& fader = engine::GameObject::Create("Fader", &object.transform());
      fader.AddComponent<engine::ui::Image>().SetEnabled(false);
      fader.AddComponent<engine::ui::CanvasGroup>();
      fader.AddComponent<KelvorCore::Scripts::Fader>();
      // The UI manager is given the fader's game object, not its Fader component.
      ui.fader = &fader;
    }
    return ui;
  }
};

TEST_F(MinimalGameTest, StartsWithoutOptionalManagersAndInitializesOnce) {
  GameManager& game = AddGameManager();
  LevelManager& levels = AddLevelManager();
  UIManager& ui = AddUIManager();
  // The capture must exist before the root is activated, because the start logs its errors during
  // that call.
  engine::LogCapture log;
  root.SetActive(true);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Messages(engine::LogLevel::Error).front();
  EXPECT_EQ(game.GetLevelManager(), &levels);
  EXPECT_EQ(game.GetUIManager(), &ui);
  EXPECT_EQ(game.GetScoreManager(), nullptr);
  EXPECT_EQ(game.GetAudioManager(), nullptr);
  EXPECT_EQ(game.GetUpgradeManager(), nullptr);
  EXPECT_EQ(game.GetSettingsManager(), nullptr);
  EXPECT_EQ(levels.CurrentLevel()->gameObject().name(), "Level01");
  EXPECT_EQ(ui.levelNumberText->text, "关卡 1");
  EXPECT_FALSE(context.SaveFileBytes().empty());

  // A later request through the registry, or a direct call, changes nothing.
  const std::string saved = context.SaveFileBytes();
  // The value 99 exists only in memory. A second initialisation that read the record again would
  // overwrite it, and one that saved would put it in the file; the checks below rule out both.
  game.GetActiveSaveData().score = 99;
  EXPECT_EQ(Singleton::Get<GameManager>(), &game);
  game.Initialize();
  EXPECT_EQ(game.GetActiveSaveData().score, 99);
  EXPECT_EQ(levels.CurrentLevel()->gameObject().name(), "Level01");
  EXPECT_EQ(context.SaveFileBytes(), saved);
}

TEST_F(MinimalGameTest, PlaysTheSpecificLevelFromTheFirstLoad) {
  AddGameManager();
  LevelManager& levels = AddLevelManager();
  // Both fields are set before activation, since the first level is loaded during it. levelToPlay
  // counts from zero, so 1 picks the second entry, Level02.
  levels.playSpecificLevel = true;
  levels.levelToPlay = 1;
  AddUIManager();
  root.SetActive(true);
  EXPECT_EQ(levels.CurrentLevel()->gameObject().name(), "Level02");
}

TEST(GameManagerTest, MandatoryManagersStopTheStartWithTheirMessage) {
  struct Case {
    bool level;
    bool ui;
    bool fader;
    const char* message;
  };
  // Each row leaves out one requirement, so the expected message can have only that cause. In the
  // second row the fader flag has no effect, as there is no UI manager to hold it.
  for (const Case c : {Case{false, true, true, "Awake: Level Manager cannot be null"},
                       Case{true, false, true, "Awake: UI Manager cannot be null"},
                       Case{true, true, false, "Awake: Fader not found! From UIManager!"}}) {
    SCOPED_TRACE(c.message);
    // A new context per row keeps the registry and the save file free of what the previous row
    // left behind.
    kvtest::GameTestContext fresh;
    engine::GameObject& world = engine::GameObject::Create("World");
    world.SetActive(false);
    engine::GameObject& gm = engine::GameObject::Create("GameManager", &world.transform());
    GameManager& game = gm.AddComponent<GameManager>();
    if (c.level) {
      auto& levels = engine::GameObject::Create("LevelManager", &world.transform()).AddComponent<LevelManager>();
      levels.levelList.push_back(fresh.Prefab<KelvorCore::Scripts::LevelMono>("levels/level01.json"));
    }
    if (c.ui) {
      engine::GameObject& uiObject = engine::GameObject::Create("UI", &world.transform());
      auto& ui = uiObject.AddComponent<UIManager>();
      // Any object will do as the fader here, because this row stops at the absent level manager.
      if (c.fader) ui.fader = &uiObject;
    }
    engine::LogCapture log;
    world.SetActive(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.message));
    // Nothing was loaded or written, and the game does not run.
    EXPECT_FALSE(game.Initialized());
    EXPECT_TRUE(fresh.SaveFileBytes().empty());
  }
}

// This world has no game manager, and each binder is handed the level manager instead. Its two
// load events must end up without subscribers.
TEST_F(MinimalGameTest, BindersIgnoreAnythingButTheGameManager) {
  LevelManager& levels = AddLevelManager();
  root.SetActive(true);
  for (IGameManagerEventBinder* binder : Singleton::GetImplementationsOf<IGameManagerEventBinder>()) {
    binder->Bind(levels);
  }
  EXPECT_TRUE(levels.OnBeforeLevelLoad.empty());
  EXPECT_TRUE(levels.OnAfterLevelLoad.empty());
}

}  // namespace
