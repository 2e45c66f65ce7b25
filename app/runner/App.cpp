#include "app/runner/App.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <ctime>
#include <optional>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <thread>

#include "app/runner/AutoplayBot.h"
#include "app/runner/DebugOverlay.h"
#include "app/runner/InputTrace.h"
#include "app/runner/Replay.h"
#include "app/runner/RunHash.h"
#include "app/runner/SceneViewer.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ContentPath.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/SceneList.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/WindowInput.h"
#include "engine/net/NetService.h"
#include "engine/render/GlfwWindow.h"
#include "engine/render/Image.h"
#include "engine/render/RenderService.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/FileIO.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/UIService.h"
#include "game/GameComponents.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/GameManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LevelMono.h"
#include "game/frame/NotificationTrace.h"
#include "game/frame/Singleton.h"
#include "game/reporting/KelvorPlatformSettings.h"
#include "sdk/Sdk.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#include <emscripten/html5.h>

#include "app/runner/BrowserPage.h"
#include "engine/storage/BrowserStorage.h"
#endif

namespace kelvor::app {
namespace {

namespace fs = std::filesystem;

#if defined(__EMSCRIPTEN__)
constexpr const char* kBrowserContent = "/content";
// Mirrored into the browser's IndexedDB.
constexpr const char* kBrowserData = "/data";
#endif

// Set by SIGINT or SIGTERM (Ctrl-C in the terminal, a session ending): the loop then stops the
// same way the close button does, so the save and the last reports are not lost.
volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) { g_stopSignal = signal; }

// Milliseconds since this process started (the kernel's start time, 10 ms resolution), so
// start-up can be measured from before main() runs.
std::optional<double> MillisecondsSinceProcessStart() {
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) return std::nullopt;
  char buffer[1024];
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  buffer[n] = 0;
  // Field 22 (starttime) follows the command name, which is in parentheses and may hold spaces.
  const char* p = std::strrchr(buffer, ')');
  if (p == nullptr) return std::nullopt;
  unsigned long long start = 0;
  int field = 2;
  for (const char* c = p + 1; *c != 0 && field < 22; ++c) {
    if (*c == ' ') {
      ++field;
      if (field == 22) start = std::strtoull(c + 1, nullptr, 10);
    }
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - static_cast<double>(start) / ticks) *
         1000.0;
}

// The content folder next to the executable's source tree when run from a build folder, else
// the engine's default (KV_CONTENT_DIR, KV_SOURCE_DIR/content, ./content).
fs::path FindContent(const std::string& option) {
  if (!option.empty()) return fs::absolute(option);
#if defined(__EMSCRIPTEN__)
  // The page's data package puts the content here.
  return kBrowserContent;
#else
  if (std::getenv("KV_CONTENT_DIR") == nullptr && std::getenv("KV_SOURCE_DIR") == nullptr) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    for (fs::path dir = exe.parent_path(); !ec && !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
      if (fs::exists(dir / "content" / "scenes" / "build.json")) return dir / "content";
    }
  }
  return engine::AssetDatabase::DefaultContentRoot();
#endif
}

// UI sprites are PNG files of content/ui/sprites/, loaded into textures on first use; a name
// with no file is logged once and draws the Image's plain colour.
void UseSpriteFolder(const fs::path& folder, engine::ui::UIService& ui, engine::render::RenderService& render) {
  auto textures = std::make_shared<std::map<std::string, engine::render::TextureId, std::less<>>>();
  ui.SetSpriteResolver(
      [folder, &render, textures](std::string_view name) -> engine::render::TextureId {
        if (auto it = textures->find(name); it != textures->end()) return it->second;
        engine::render::TextureId id = 0;
        const bool safe = name.find('/') == std::string_view::npos && name.find("..") == std::string_view::npos;
        const fs::path file = folder / (std::string(name) + ".png");
        if (auto image = safe ? engine::render::Image::ReadFile(file.string()) : std::nullopt) {
          id = render.CreateTexture(*image);
        } else {
          engine::Log::Error("UI: no sprite '" + std::string(name) + "' (" + file.string() + ")");
        }
        textures->emplace(std::string(name), id);
        return id;
      });
}

}  // namespace

struct App::State {
  // Errors logged before the run began are not the run's own.
  size_t errorsAtStart = engine::Log::Count(engine::LogLevel::Error);
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::AssetDatabase> database;
  engine::render::RenderService* render = nullptr;
  engine::WindowInput* windowInput = nullptr;
  DebugOverlay overlay;
  bool overlayShown = false;
  bool overlayAdded = false;
  std::unique_ptr<AutoplayBot> bot;
  std::unique_ptr<Game::Scripts::Managers::NotificationTrace> trace;
  InputTrace inputTrace{[](std::string_view line) {
    std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stdout);
  }};
  int64_t frames = 0;
  double gameSeconds = 0;
  double nextShotAt = 1.0;
  int shotsWritten = 0;
  std::optional<double> firstFrameMs;
  // Where start-up went: "renderer 120, audio 8, ..." in milliseconds, told with the first frame.
  std::string startupPhases;
  double lastMark = 0;
  void Mark(const char* phase) {
    const double now = MillisecondsSinceProcessStart().value_or(lastMark);
    char text[64];
    std::snprintf(text, sizeof text, "%s%s %.0f", startupPhases.empty() ? "" : ", ", phase, now - lastMark);
    startupPhases += text;
    lastMark = now;
  }
  std::chrono::steady_clock::time_point previousFrame;
  bool focused = true;
  // --replay of a recorded run: its time steps drive the frames.
  std::shared_ptr<const Replay> replay;
  size_t replayStep = 0;
  int64_t replayStepUsed = 0;
  std::unique_ptr<ReplayRecorder> recorder;
  RunHash hash;
  std::function<void(const AutoplayBot::LevelReport&)> levelObserver;
  std::optional<int> frameLimit;  // headless: stop after this many frames
  bool headlessDone = false;
  std::string playLevel;  // normalised; empty once applied
  bool levelFromReplay = false;  // --play-level came from the replay file
};

App::App(AppOptions options) : _options(std::move(options)), _state(std::make_unique<State>()) {}

App::~App() {
  if (_state->windowInput != nullptr && _state->render != nullptr && _state->render->window() != nullptr) {
    _state->render->window()->RemoveListener(_state->windowInput);
  }
  if (_state->engine) engine::Prefs::Default().Save();
  _state->engine.reset();
}

bool App::Start() {
  State& s = *_state;
  s.Mark("before the app");
  // A replay is checked before anything starts, so a bad one leaves the data folder untouched.
  if (!_options.replay.empty() && !LoadRecordedReplay()) return false;
  if (!_options.dataDir.empty()) engine::DataFolder::SetOverride(_options.dataDir);

  engine::EngineSettings settings;
  if (_options.seed) settings.randomSeed = *_options.seed == 0 ? 1 : *_options.seed;
  s.engine = std::make_unique<engine::Engine>(settings);

  const bool wantsPictures = !_options.screenshot.empty() || !_options.screenshotDir.empty();
#if defined(__EMSCRIPTEN__)
  const bool hasDisplay = true;  // the page's canvas
#else
  const bool hasDisplay = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
#endif
  engine::render::RenderSettings renderSettings;
#if defined(__EMSCRIPTEN__)
  // The page has no system fonts to read: the data package carries the subset the game needs.
  renderSettings.fontPath = std::string(kBrowserContent) + "/fonts/ui.ttf";
  renderSettings.fontIndex = 0;
#endif
  if (!_options.headless && hasDisplay) {
    renderSettings.backend = engine::render::RenderBackendKind::GlfwWindow;
  } else if (wantsPictures || _options.offscreen) {
    renderSettings.backend = engine::render::RenderBackendKind::EglOffscreen;
  }
  s.render = &s.engine->EmplaceService<engine::render::RenderService>(renderSettings);
  if (s.render->backend() != renderSettings.backend) {
    engine::Log::Warning("Renderer: " + s.render->backendError() + "; running without a window");
    _options.headless = true;
  }

  s.Mark(s.render->window() != nullptr ? "window and GL" : "renderer");
  auto& input = s.engine->GetOrAddService<engine::InputService>();
  if (engine::render::GlfwWindow* window = s.render->window()) {
    s.windowInput = &input.EmplaceBackend<engine::WindowInput>();
    window->AddListener(s.windowInput);
  }
  if (s.replay) {
    input.EmplaceBackend<ReplayInput>(s.replay);
  } else if (!_options.replay.empty()) {
    auto replay = engine::ScriptedInput::FromFile(_options.replay);
    if (!replay.input) {
      engine::Log::Error("Replay: " + replay.error);
      return false;
    }
    input.AddBackend(std::move(replay.input));
  }


  const fs::path content = FindContent(_options.contentDir);
  auto& audio = s.engine->GetOrAddService<engine::AudioService>();
  if (s.render->window() != nullptr) audio.UseOpenAL();
  audio.LoadClips((content / "audio").string());

  s.Mark("audio");
  s.engine->EmplaceService<engine::NetService>();
  sdk::SdkSettings sdkSettings;
  sdkSettings.contentFolder = content;
  sdkSettings.dataFolder = engine::DataFolder::Path();
  sdkSettings.remoteConfigFile = _options.remoteConfig;
  auto ads = sdk::AdsSettings::Load(content / sdk::AdsSettings::kFileName);
  if (!ads) {
    engine::Log::Error("Ads: " + ads.ErrorText());
    return false;
  }
  sdkSettings.ads = ads.value();
  if (!_options.ads.empty() && !sdkSettings.ads.ApplyMode(_options.ads)) {
    engine::Log::Error("Ads: unknown --ads mode \"" + _options.ads + "\"");
    return false;
  }
  sdkSettings.keepRecords = false;
  auto& vendor = s.engine->EmplaceService<sdk::Sdk>(sdkSettings);
  // Nobody can close an ad without a window: ads end by themselves after their length.
  vendor.ads().SetClosesByItself(s.render->window() == nullptr);

  engine::RegisterEngineComponents();
  Game::RegisterGameComponents(engine::ComponentRegistry::Global());
  KelvorCore::Scripts::KelvorPlatformSettings::Configure({content, engine::DataFolder::Path(), _options.eventServer});
  if (_options.autoplay) {
    AutoplayBot::Settings bot;
    if (_options.debugResult == "win") bot.result = AutoplayBot::Result::Win;
    if (_options.debugResult == "fail") bot.result = AutoplayBot::Result::Fail;
    bot.levels = _options.levels;
    bot.skill = _options.skill;
    bot.seed = settings.randomSeed;
    s.bot = std::make_unique<AutoplayBot>(bot, [this](const AutoplayBot::LevelReport& report) {
      std::printf("%s\n", AutoplayBot::Describe(report).c_str());
      std::fflush(stdout);
      SaveLevelResultShot();
      if (_state->levelObserver) _state->levelObserver(report);
    });
  }
  s.Mark("services");
  s.database = std::make_unique<engine::AssetDatabase>(content);
  UseSpriteFolder(content / "ui" / "sprites", s.engine->GetOrAddService<engine::ui::UIService>(), *s.render);
  engine::Log::Info("Kelvor Runner " + engine::Application::version() + ": content " + content.string() +
                    ", data " + engine::DataFolder::Path().string() + ", renderer " +
                    (s.render->window() ? "window" : _options.headless && wantsPictures ? "offscreen" : "none"));

  if (!_options.view.empty()) return BuildSceneViewer(*s.database, _options.view);
  if (!_options.playLevel.empty()) {
    // A level named by the replay is the replay's fault when it does not load.
    const std::string from = s.levelFromReplay ? "Replay: " + _options.replay + ": /level: " : "";
    auto path = engine::ContentPathOf(*s.database, _options.playLevel);
    if (!path) {
      engine::Log::Error(from + path.ErrorText());
      return false;
    }
    auto level = engine::PrefabRef<KelvorCore::Scripts::LevelMono>(*s.database, path.value()).Load();
    if (!level) {
      engine::Log::Error(from + level.ErrorText());
      return false;
    }
    s.playLevel = path.value();
    if (s.replay && !s.replay->level.empty() && s.replay->level != s.playLevel) {
      engine::Log::Error("Replay: " + _options.replay + ": recorded on " + s.replay->level + ", not " + s.playLevel);
      return false;
    }
  }
  if (!_options.record.empty()) {
    // No frame has run yet: the recording starts with the run's first input.
    s.recorder = std::make_unique<ReplayRecorder>(engine::Application::version(), settings.randomSeed,
                                                  _options.scene, s.playLevel);
    input.onEventsPolled.Subscribe([&s](const engine::InputFrame& frame) { s.recorder->OnEventsPolled(frame); });
  }

  auto list = engine::SceneList::Load(*s.database);
  if (!list) {
    engine::Log::Error(list.ErrorText());
    return false;
  }
  list->Install(*s.database);
  if (list->scenes().empty()) {
    engine::Log::Error("The scene list is empty");
    return false;
  }
  const std::string first = _options.scene.empty() ? list->scenes().front().name : _options.scene;
  return engine::SceneManager::LoadScene(first);
}

void App::Frame(float dt, float realSeconds) {
  State& s = *_state;
  s.overlay.RecordFrame(realSeconds);
  if (!s.trace) {
    // The game scene arrives after the start-up scenes; follow its notifications from then on.
    if (auto* game = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>()) {
      s.trace = std::make_unique<Game::Scripts::Managers::NotificationTrace>(*game, [](std::string_view line) {
        std::printf("notification: %.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
      });
    }
  }
  if (!s.playLevel.empty()) ApplyPlayLevel();
  if (s.bot) s.bot->Step();
  if (s.frames == 0) s.Mark("content");
  s.engine->Tick(dt);
  if (s.recorder) s.recorder->EndFrame(dt);
  s.hash.AfterFrame();
  s.inputTrace.AfterFrame();
  if (!s.firstFrameMs && s.render->backend() != engine::render::RenderBackendKind::Null && s.render->frameCount() > 0) {
    s.firstFrameMs = MillisecondsSinceProcessStart();
    s.Mark("first scene and frame");
    // Told at once: the window tests and the start-up benchmark wait for it.
    if (s.firstFrameMs) {
      std::printf("kelvor-runner: first frame presented %.0f ms after the process started (ms: %s)\n",
                  *s.firstFrameMs, s.startupPhases.c_str());
      std::fflush(stdout);
    }
  }
  ++s.frames;
  s.gameSeconds += dt;
  if (engine::Input::GetKeyDown(engine::Key::F1)) {
    s.overlayShown = !s.overlayShown;
    if (!s.overlayAdded) {
      s.overlayAdded = true;
      s.render->AddOverlay([&s](engine::render::Canvas2D& canvas) {
        if (s.overlayShown) s.overlay.Draw(canvas);
      });
    }
  }
#if !defined(__EMSCRIPTEN__)
  // A page is closed by the browser, not by a key.
  if (engine::Input::GetKeyDown(engine::Key::Escape)) engine::Application::Quit();
#endif
  if (engine::Input::GetKeyDown(engine::Key::F12)) SaveScreenshot();
  using Game::Scripts::Managers::DebugLevelResult;
  if (engine::Input::GetKeyDown(engine::Key::F2)) DebugLevelResult::Finish(DebugLevelResult::Result::Win);
  if (engine::Input::GetKeyDown(engine::Key::F3)) DebugLevelResult::Finish(DebugLevelResult::Result::Fail);
}

// F12: the frame as the player sees it, into the data folder's screenshots/.
void App::SaveScreenshot() {
  State& s = *_state;
  const fs::path folder = engine::DataFolder::Path() / "screenshots";
  std::error_code ec;
  fs::create_directories(folder, ec);
  char name[64];
  std::snprintf(name, sizeof name, "kelvor_%06lld.png", static_cast<long long>(s.frames));
  const fs::path file = folder / name;
  if (s.render->Screenshot(file.string())) {
    std::printf("kelvor-runner: screenshot %s\n", file.string().c_str());
    std::fflush(stdout);
  } else {
    engine::Log::Warning("Screenshot: cannot write " + file.string());
  }
}

// The result panel of each level the bot finished, as the player saw it: the demo's pictures
// show how every level ended, not only where the run stopped.
void App::SaveLevelResultShot() {
  State& s = *_state;
  if (_options.screenshotDir.empty() || s.render->backend() == engine::render::RenderBackendKind::Null) return;
  char name[64];
  std::snprintf(name, sizeof name, "level_%02d_result.png", s.bot ? s.bot->levelsFinished() : 0);
  std::error_code ec;
  fs::create_directories(_options.screenshotDir, ec);
  if (s.render->Screenshot((fs::path(_options.screenshotDir) / name).string())) ++s.shotsWritten;
}

void App::AfterFrame(bool last) {
  State& s = *_state;
  if (!_options.screenshotDir.empty() && (s.gameSeconds + 1e-9 >= s.nextShotAt || last)) {
    s.nextShotAt += 1.0;
    char name[64];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(s.frames));
    std::error_code ec;
    fs::create_directories(_options.screenshotDir, ec);
    if (s.render->Screenshot((fs::path(_options.screenshotDir) / name).string())) ++s.shotsWritten;
  }
  if (last && !_options.screenshot.empty()) {
    const fs::path parent = fs::path(_options.screenshot).parent_path();
    std::error_code ec;
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (s.render->Screenshot(_options.screenshot)) ++s.shotsWritten;
  }
}

void App::RunWindowed() {
  using Clock = std::chrono::steady_clock;
  _state->previousFrame = Clock::now();
  _state->focused = _state->render->window()->focused();
  while (true) {
    const auto frameStart = Clock::now();
    if (!WindowedFrame()) break;
    const int fps = std::max(1, engine::Application::targetFrameRate());
    std::this_thread::sleep_until(frameStart + std::chrono::duration<double>(1.0 / fps));
  }
}

bool App::WindowedFrame() {
  State& s = *_state;
  engine::render::GlfwWindow& window = *s.render->window();
  // Input, focus changes and the close button all arrive through the window system's queue.
  window.PollEvents();
  if (window.ShouldClose() || engine::Application::isQuitRequested() || g_stopSignal != 0) return false;
  const auto frameStart = std::chrono::steady_clock::now();
  const float real = std::chrono::duration<float>(frameStart - s.previousFrame).count();
  s.previousFrame = frameStart;
  if (window.focused() != s.focused) {
    s.focused = window.focused();
    engine::Application::SetFocused(s.focused);
  }
  Frame(ReplayStep(std::min(real, 0.1f) * _options.speed), real);
  const bool last = (_options.frames && s.frames >= *_options.frames) || ReplayEnded();
  AfterFrame(last);
  return !last && !window.ShouldClose() && !engine::Application::isQuitRequested();
}

#if defined(__EMSCRIPTEN__)
void App::RunInBrowser() {
  engine::DataFolder::SetOverride(kBrowserData);
  engine::BrowserStorage::Mount(kBrowserData);
  // A phone's browser may close a hidden tab without another word: the stored settings are
  // written while the page is being hidden, as the desktop writes them at quit.
  emscripten_set_visibilitychange_callback(this, EM_FALSE,
                                           [](int, const EmscriptenVisibilityChangeEvent* event, void* data) -> EM_BOOL {
                                             if (event->hidden && static_cast<App*>(data)->_state->engine) {
                                               engine::Prefs::Default().Save();
                                             }
                                             return EM_FALSE;
                                           });
  // The save and the stored settings are read at start-up, so the game starts once the browser
  // has handed back what it kept. Frames come from the page's animation frames from here on.
  emscripten_set_main_loop_arg(
      [](void* data) {
        App& app = *static_cast<App*>(data);
        State& s = *app._state;
        if (!s.engine) {
          if (!engine::BrowserStorage::ready()) return;
          if (!app.Start() || app._state->render->window() == nullptr) {
            BrowserPage::Notice("startFailed", app._state->render ? app._state->render->backendError() : "");
            emscripten_cancel_main_loop();
            return;
          }
          s.previousFrame = std::chrono::steady_clock::now();
          s.focused = s.render->window()->focused();
          engine::Application::SetFocused(s.focused);
        }
        const int before = s.render->frameCount();
        const bool goOn = app.WindowedFrame();
        BrowserPage::SetFrames(s.frames);
        if (before == 0 && s.render->frameCount() > 0) BrowserPage::Notice("firstFrame");
        if (!goOn) {
          // A page does not quit; what is left to keep is kept, and the canvas stays as it is.
          engine::Prefs::Default().Save();
          emscripten_cancel_main_loop();
        }
      },
      this, 0, 1);
  // emscripten_set_main_loop_arg with simulate_infinite_loop does not return.
  __builtin_unreachable();
}
#endif

bool App::StartHeadless() {
  _options.headless = true;
  if (!Start()) return false;
  BeginHeadless();
  return true;
}

void App::BeginHeadless() {
  State& s = *_state;
  // A run asked to play N levels ends when the bot has seen them finish, however long they take;
  // only a run given no end at all stops after ten seconds.
  s.frameLimit = _options.frames;
  if (s.replay) {
    const int64_t recorded = s.replay->frameCount();
    if (!s.frameLimit || *s.frameLimit > recorded) {
      s.frameLimit = static_cast<int>(std::min<int64_t>(recorded, std::numeric_limits<int>::max()));
    }
  }
  if (!s.frameLimit && _options.levels == 0) s.frameLimit = 600;
  s.previousFrame = std::chrono::steady_clock::now();
}

bool App::HeadlessFrame() {
  State& s = *_state;
  if (s.headlessDone) return false;
  if (s.frameLimit && s.frames >= *s.frameLimit) {
    s.headlessDone = true;
    return false;
  }
  if (engine::Application::isQuitRequested() || g_stopSignal != 0) {
    AfterFrame(true);
    s.headlessDone = true;
    return false;
  }
  const auto now = std::chrono::steady_clock::now();
  Frame(ReplayStep(_options.speed / 60.0f), std::chrono::duration<float>(now - s.previousFrame).count());
  s.previousFrame = now;
  const bool last = s.frameLimit && s.frames >= *s.frameLimit;
  AfterFrame(last);
  return true;
}

void App::ApplyPlayLevel() {
  State& s = *_state;
  auto* levels = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::LevelManager>();
  if (levels == nullptr || levels->CurrentLevel() == nullptr) return;
  levels->levelList = {engine::PrefabRef<KelvorCore::Scripts::LevelMono>(*s.database, s.playLevel)};
  levels->randomLevelList.clear();
  levels->playSpecificLevel = true;
  levels->SetLevelToPlay(0);
  if (_options.playedRandom) {
    // The pool's trays and enemies scale their values by the pool levels played before.
    levels->SetIsRandom(true);
    if (auto* game = KelvorCore::Scripts::Singleton::Get<Game::Scripts::Managers::GameManager>()) {
      game->GetActiveSaveData().playedRandomLevelCount = *_options.playedRandom;
    }
  }
  // The save's level was loaded with the scene; nothing has been touched in it yet.
  levels->LoadLevel(0);
  s.playLevel.clear();
}

void App::SetLevelObserver(std::function<void(const AutoplayBot::LevelReport&)> observer) {
  _state->levelObserver = std::move(observer);
}

size_t App::errorCount() const { return engine::Log::Count(engine::LogLevel::Error) - _state->errorsAtStart; }

bool App::LoadRecordedReplay() {
  State& s = *_state;
  // Scripted touches (a JSON array) are the older form, loaded with the input backends.
  {
    std::ifstream in(_options.replay, std::ios::binary);
    char first = 0;
    while (in.get(first) && std::isspace(static_cast<unsigned char>(first))) {
    }
    if (first == '[') return true;
  }
  std::string error;
  auto replay = Replay::Load(_options.replay, error);
  if (!replay) {
    engine::Log::Error("Replay: " + error);
    return false;
  }
  if (replay->game != engine::Application::version()) {
    engine::Log::Error("Replay: " + _options.replay + ": recorded by Kelvor Runner " + replay->game + ", this is " +
                       engine::Application::version() + ": its touches would not play the same run");
    return false;
  }
  const uint32_t effectiveSeed = _options.seed ? (*_options.seed == 0 ? 1 : *_options.seed) : 0;
  if (_options.seed && effectiveSeed != replay->seed) {
    engine::Log::Error("Replay: " + _options.replay + ": recorded with --seed " + std::to_string(replay->seed) +
                       ", not " + std::to_string(*_options.seed));
    return false;
  }
  if (replay->seed != 0) _options.seed = replay->seed;
  if (_options.scene.empty()) _options.scene = replay->scene;
  // A run of one level plays that level again; a different --play-level is refused at start-up.
  if (_options.playLevel.empty() && !replay->level.empty()) {
    _options.playLevel = replay->level;
    s.levelFromReplay = true;
  }
  s.replay = std::make_shared<const Replay>(std::move(*replay));
  return true;
}

float App::ReplayStep(float measured) {
  State& s = *_state;
  if (!s.replay) return measured;
  const auto& steps = s.replay->steps;
  while (s.replayStep < steps.size() && s.replayStepUsed >= steps[s.replayStep].count) {
    ++s.replayStep;
    s.replayStepUsed = 0;
  }
  if (s.replayStep >= steps.size()) return measured;
  ++s.replayStepUsed;
  return steps[s.replayStep].dt;
}

bool App::ReplayEnded() const {
  return _state->replay && _state->frames >= _state->replay->frameCount();
}

void App::WriteRecording() {
  State& s = *_state;
  if (!s.recorder) return;
  const fs::path file = fs::absolute(_options.record);
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  const engine::WriteResult written = engine::AtomicWriteFile(file, s.recorder->replay().ToJson());
  if (!written.ok()) {
    engine::Log::Error("Record: cannot write " + file.string() + ": " + written.error);
    return;
  }
  std::printf("kelvor-runner: recorded %lld frames and %zu input events to %s\n",
              static_cast<long long>(s.recorder->replay().frameCount()), s.recorder->replay().events.size(),
              file.string().c_str());
}

// The event reporter sends its last batch when the app quits; give it up to a second to arrive
// before the engine (and the web client with it) goes away.
void App::GiveReportsTimeToArrive() {
#if !defined(__EMSCRIPTEN__)
  auto* net = _state->engine->GetService<engine::NetService>();
  auto* client = net ? dynamic_cast<engine::CurlWebClient*>(&net->client()) : nullptr;
  if (client == nullptr) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (client->PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    client->DeliverCompleted();
  }
#endif
}

int App::Run() {
#if defined(__EMSCRIPTEN__)
  RunInBrowser();
#endif
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  if (!Start()) {
    std::fprintf(stderr, "kelvor-runner: start-up failed (see the log above)\n");
    return 1;
  }
  if (_state->render->window() != nullptr) {
    RunWindowed();
  } else {
    BeginHeadless();
    while (HeadlessFrame()) {
    }
  }
  _state->engine->SendApplicationQuit();
  if (!_options.quiet) GiveReportsTimeToArrive();
  WriteRecording();
  if (_state->shotsWritten > 0) {
    std::printf("kelvor-runner: wrote %d screenshot(s)\n", _state->shotsWritten);
  }
  const size_t errors = engine::Log::Count(engine::LogLevel::Error) - _state->errorsAtStart;
  std::printf("kelvor-runner: %lld frames, %.1f s of game time, %zu error(s), run hash %016llx\n",
              static_cast<long long>(_state->frames), _state->gameSeconds, errors,
              static_cast<unsigned long long>(_state->hash.value()));
  return errors == 0 ? 0 : 1;
}

}  // namespace kelvor::app
