/*
 * Builds an isolated game world and drives it by engine ticks. The constructor clears the game's
 * global state, points the data folder at a fresh or given one, then creates the engine, its
 * services, the assets, the vendor Sdk and the scene list. After that a test loads a scene,
 * injects touches that later ticks consume, and reads back objects, the save file, analytics or
 * the notification trace. The singletons and the data folder override are process-wide, so two
 * contexts must not overlap.
 */
#include "support/GameTestContext.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/audio/AudioService.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneList.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"
#include "game/GameComponents.h"
#include "game/frame/GameManager.h"
#include "game/frame/KelvorObjectHelper.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LocalDiskSaveManager.h"
#include "game/frame/NotificationTrace.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"
#include "game/monetization/PublisherEvents.h"
#include "game/monetization/PublisherExtension.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "game/reporting/KelvorPlatformSettings.h"

namespace kvtest {
namespace {

// mkdtemp creates the folder and replaces the XXXXXX in place, so the pattern has to be a writable
// string; afterwards it holds the real path.
std::filesystem::path MakeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kv-game-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

}  // namespace

// Runs at both ends of a context's life, so a test neither inherits singletons and default prefs
// from the one before nor leaves its own behind.
void GameTestContext::ResetGameStatics() {
  KelvorCore::Scripts::Singleton::ResetForTests();
  KelvorCore::Scripts::KelvorObjectHelper::ClearAll();
  KelvorCore::Scripts::KelvorInGameEventManager::ResetForTests();
  Game::GenericSystems::MonetizationSystems::PublisherExtension::ResetForTests();
  Game::GenericSystems::MonetizationSystems::PublisherEvents::ResetForTests();
  engine::Prefs::ResetDefaultForTests();
}

GameTestContext::GameTestContext(GameTestOptions options)
    : _options(options),
      _dataFolder(options.dataFolder.empty() ? MakeTempFolder() : options.dataFolder),
      _ownsDataFolder(options.dataFolder.empty()) {
  // Statics are cleared and the folder override is set before the engine exists, so services
  // created below start with no old state and with this context's folder.
  ResetGameStatics();
  engine::DataFolder::SetOverride(_dataFolder);
  engine::EngineSettings settings;
  settings.randomSeed = options.seed;
  _engine = std::make_unique<engine::Engine>(settings);
  _engine->GetOrAddService<engine::InputService>();
  _engine->GetOrAddService<engine::ui::UIService>().SetScreenSize({1080.0f, 1920.0f});
  _engine->GetOrAddService<engine::AudioService>();

  engine::RegisterEngineComponents();
  Game::RegisterGameComponents(engine::ComponentRegistry::Global());
  _assets = std::make_unique<engine::AssetDatabase>(engine::AssetDatabase::DefaultContentRoot());

  sdk::SdkSettings vendor;
  vendor.contentFolder = _assets->contentRoot();
  vendor.dataFolder = _dataFolder;
  // The ad network starts only in tests that ask for it (they set their own ad settings before
  // loading the scene); for the others it is still starting, so they never see an ad.
  vendor.ads.initDelaySeconds = 1e9f;
  // The engine owns the Sdk; the raw pointer kept here is valid only as long as _engine is.
  _sdk = &_engine->EmplaceService<sdk::Sdk>(vendor);
  KelvorCore::Scripts::KelvorPlatformSettings platform = KelvorCore::Scripts::KelvorPlatformSettings::Current();
  // An app key that is already set is kept. Current() is copied into a local, so the change takes
  // effect only through SetCurrent.
  if (platform.adsAppKey.empty()) {
    platform.adsAppKey = "0123456ab";
    KelvorCore::Scripts::KelvorPlatformSettings::SetCurrent(platform);
  }

  engine::DataResult<engine::SceneList> list = engine::SceneList::Load(*_assets);
  if (!list) throw std::runtime_error(list.ErrorText());
  list->Install(*_assets);
}

// Order matters: the trace subscription refers to the GameManager and to this context, so it goes
// while the engine still lives. The statics are reset once the engine is gone, and the folder is
// removed last. A folder given in the options stays, and a failed removal is ignored because a
// destructor must not throw.
GameTestContext::~GameTestContext() {
  _traceSubscription.reset();
  _engine.reset();
  ResetGameStatics();
  engine::DataFolder::ResetForTests();
  std::error_code ec;
  if (_ownsDataFolder) std::filesystem::remove_all(_dataFolder, ec);
}

// The dereference relies on the constructor having added the InputService.
engine::InputService& GameTestContext::input() { return *_engine->GetService<engine::InputService>(); }

void GameTestContext::LoadScene(std::string_view name) {
  if (!engine::SceneManager::LoadScene(name)) throw std::runtime_error("unknown scene " + std::string(name));
  Step();
  // The GameManager can be looked up only after the frame above has built the scene, so the trace
  // starts after that frame. A scene without a GameManager subscribes nothing, and a later load
  // can still do so.
  if (Game::Scripts::Managers::GameManager* game = gameManager(); game != nullptr && !_traceSubscription) {
    _traceSubscription = std::make_unique<Game::Scripts::Managers::NotificationTrace>(
        *game, [this](std::string_view line) { _trace.emplace_back(line); });
  }
}

std::vector<std::string> GameTestContext::TakeTrace() {
  std::vector<std::string> taken;
  // Swapping with an empty vector returns the lines and clears the trace in one step, so each line
  // is handed out once.
  taken.swap(_trace);
  return taken;
}

void GameTestContext::Step(int frames) {
  for (int i = 0; i < frames; ++i) _engine->Tick(_options.frameSeconds);
}

// Counts on the engine's clock, so ticks must move Time::time() forward for the loop to end. With
// frames of 1/60 s, 0.04 s takes three: two reach only about 0.033. Zero or negative seconds run
// no frame.
void GameTestContext::StepSeconds(float seconds) {
  const float end = engine::Time::time() + seconds;
  while (engine::Time::time() < end) Step();
}

void GameTestContext::TouchDown(int finger, engine::Vector2 position) {
  input().injection().InjectTouch(finger, engine::TouchPhase::Began, position);
}

void GameTestContext::TouchMove(int finger, engine::Vector2 position) {
  input().injection().InjectTouch(finger, engine::TouchPhase::Moved, position);
}

void GameTestContext::TouchUp(int finger, engine::Vector2 position) {
  input().injection().InjectTouch(finger, engine::TouchPhase::Ended, position);
}

// The frame between down and up makes the game see Began and Ended in different frames, as with a
// real finger.
void GameTestContext::Tap(engine::Vector2 position) {
  TouchDown(0, position);
  Step();
  TouchUp(0, position);
  Step(2);
}

void GameTestContext::PlayScript(std::string_view json) {
  engine::ScriptedInput::LoadResult loaded = engine::ScriptedInput::FromJson(json, "test script");
  if (!loaded.input) throw std::runtime_error(loaded.error);
  // Script times count from the start of the engine's clock; a test's script counts from now.
  std::vector<engine::ScriptedEvent> events = loaded.input->events();
  // An event at 0.5 s in a script played when the clock shows 2.0 is moved to 2.5. The unscaled
  // clock is used, so the game's time scale does not enter the offset.
  for (engine::ScriptedEvent& e : events) e.t += engine::Time::unscaledTime();
  input().AddBackend(std::make_unique<engine::ScriptedInput>(std::move(events)));
}

// Goes through touch input instead of calling the button's handler. A rectangle at x 100 with
// width 200 is tapped at x 200.
void GameTestContext::Press(const engine::ui::Button& button) {
  const auto* rect = button.GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) throw std::runtime_error("the button " + button.name() + " has no RectTransform");
  const engine::Rect screen = rect->screenRect();
  Tap({screen.x + screen.width * 0.5f, screen.y + screen.height * 0.5f});
}

// Splits at the first slash: "A/B/C" looks for a root named A, then for "B/C" below it. Without a
// slash the whole path is the root's name.
engine::GameObject* GameTestContext::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (size_t s = 0; s < engine::SceneManager::sceneCount(); ++s) {
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(s).GetRootGameObjects()) {
      // Roots already marked for destruction are passed over, so an object on its way out does not
      // hide a live one of the same name. When a matching root lacks the child, the search goes on
      // to the next root.
      if (root->name() != rootName || root->IsDestroyPending()) continue;
      if (slash == std::string_view::npos) return root;
      if (engine::Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
    }
  }
  return nullptr;
}

Game::Scripts::Managers::GameManager* GameTestContext::gameManager() const {
  return KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>();
}

Game::Scripts::Managers::UIManager* GameTestContext::ui() const {
  return KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::UIManager>();
}

Game::Scripts::Managers::LevelManager* GameTestContext::levelManager() const {
  return KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::LevelManager>();
}

// Uses the save manager's own file name constant, so tests and game keep to the same file.
std::filesystem::path GameTestContext::SaveFilePath() const {
  return _dataFolder / KelvorCore::Scripts::LocalDiskSaveManager::kFileName;
}

std::string GameTestContext::SaveFileBytes() const {
  engine::ReadResult read = engine::ReadFile(SaveFilePath());
  // A read that yields no bytes gives an empty string, so a missing file and an empty one look the
  // same to the caller.
  return read.bytes.value_or(std::string());
}

void GameTestContext::WriteSaveFile(std::string_view bytes) const {
  engine::WriteResult written = engine::AtomicWriteFile(SaveFilePath(), bytes);
  if (!written) throw std::runtime_error(written.error);
}

std::vector<std::string> GameTestContext::AnalyticsLines() const {
  std::vector<std::string> lines;
  for (const sdk::AnalyticsEvent& event : _sdk->analyticsRecorder().Events()) {
    lines.push_back(event.name + " " + std::to_string(event.level));
  }
  return lines;
}

}  // namespace kvtest
