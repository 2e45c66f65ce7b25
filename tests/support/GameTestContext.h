#pragma once
// A small world for game tests: an engine stepped with fixed frames, the services the game
// needs (input with injected touches, UI on a 1080 x 1920 screen, silent audio, the vendor
// stand-ins with recording analytics and haptics), a fresh data folder, the content folder's
// assets and scene list, and the registry of game singletons emptied before and after. It can
// load the real game scene, or tests can build objects of their own in it. One at a time.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetRef.h"
#include "engine/math/Vector2.h"
#include "sdk/Sdk.h"

namespace engine {
class InputService;
namespace ui {
class Button;
}
}  // namespace engine

namespace Game::Scripts::Managers {
class GameManager;
class NotificationTrace;
class LevelManager;
class UIManager;
}  // namespace Game::Scripts::Managers

namespace kvtest {

struct GameTestOptions {
  uint32_t seed = 1;
  float frameSeconds = 1.0f / 60.0f;
  // Empty: a fresh folder, removed with the context. Given: kept, so a second context started on
  // it sees what the first one stored (a restart of the app).
  std::filesystem::path dataFolder;
};

class GameTestContext {
 public:
  explicit GameTestContext(GameTestOptions options = {});
  ~GameTestContext();
  GameTestContext(const GameTestContext&) = delete;
  GameTestContext& operator=(const GameTestContext&) = delete;

  engine::Engine& engine() { return *_engine; }
  engine::AssetDatabase& assets() { return *_assets; }
  engine::InputService& input();
  sdk::Sdk& vendor() { return *_sdk; }
  // The data folder of this context (removed with it).
  const std::filesystem::path& dataFolder() const { return _dataFolder; }
  float frameSeconds() const { return _options.frameSeconds; }

  // A prefab reference into the content folder, for designer lists built in code.
  template <class T>
  engine::PrefabRef<T> Prefab(std::string path) {
    return engine::PrefabRef<T>(*_assets, std::move(path));
  }

  // Loads a scene of the build list and runs the frame that builds it (its objects are awake
  // once this returns).
  void LoadScene(std::string_view name = "GameScene");

  void Step(int frames = 1);
  // Whole frames until at least `seconds` have passed.
  void StepSeconds(float seconds);

  // Touches, delivered at the next frame; positions in screen pixels, origin bottom left.
  void TouchDown(int finger, engine::Vector2 position);
  void TouchMove(int finger, engine::Vector2 position);
  void TouchUp(int finger, engine::Vector2 position);
  // Finger 0 down and up over the next two frames, then one more frame.
  void Tap(engine::Vector2 position);
  // Adds a scripted touch source (engine::ScriptedInput's JSON form; times in seconds from now),
  // replayed as the frames run. Throws on a script that does not parse.
  void PlayScript(std::string_view json);
  // Taps the centre of the button (throws when it has no rectangle on the screen).
  void Press(const engine::ui::Button& button);
  // A point of the screen that no UI element covers in the game scene's layout.
  static engine::Vector2 PlayArea() { return {540.0f, 760.0f}; }

  // The object at a '/'-separated path from a root of the loaded scenes, or nullptr.
  engine::GameObject* Find(std::string_view path) const;
  template <class T>
  T* FindComponent(std::string_view path) const {
    engine::GameObject* object = Find(path);
    return object == nullptr ? nullptr : object->GetComponent<T>();
  }

  // The game scene's managers through the registry (nullptr before the scene loads).
  Game::Scripts::Managers::GameManager* gameManager() const;
  Game::Scripts::Managers::UIManager* ui() const;
  Game::Scripts::Managers::LevelManager* levelManager() const;

  // The save file in the data folder ("" when there is none), and a way to plant one before the
  // scene loads.
  std::filesystem::path SaveFilePath() const;
  std::string SaveFileBytes() const;
  void WriteSaveFile(std::string_view bytes) const;

  // What the publisher's analytics received, one line per event: "level_started 1".
  std::vector<std::string> AnalyticsLines() const;
  // The game's notifications since the game scene loaded (see NotificationTrace), then cleared.
  std::vector<std::string> TakeTrace();

 private:
  static void ResetGameStatics();

  GameTestOptions _options;
  std::filesystem::path _dataFolder;
  bool _ownsDataFolder;
  std::unique_ptr<engine::Engine> _engine;
  std::unique_ptr<engine::AssetDatabase> _assets;
  sdk::Sdk* _sdk = nullptr;
  std::unique_ptr<Game::Scripts::Managers::NotificationTrace> _traceSubscription;
  std::vector<std::string> _trace;
};

}  // namespace kvtest
