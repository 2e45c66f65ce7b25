#include "app/runner/AutoplayBot.h"

#include <cstdio>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputService.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHitTest.h"
#include "engine/render/RenderService.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/monetization/GameLauncher.h"

namespace kelvor::app {
namespace {

using Game::Scripts::Managers::DebugLevelResult;
using Game::Scripts::Managers::GameManager;
using Game::Scripts::Managers::LevelManager;
using KelvorCore::Scripts::Singleton;

// Seconds the bot "plays" a started level before ending it with the debug result.
constexpr float kPlaySeconds = 2.0f;
// Seconds between the bot's taps: the fader ignores touches while it covers the screen.
constexpr float kTapInterval = 1.2f;
// Seconds after pressing spin or revive before the bot presses next or restart itself: the ad's
// length and the payout delay, so an offer whose ad came leads on by itself.
constexpr float kSpinWaitSeconds = 8.0f;
constexpr const char* kNextButton = "Game/UI/WinPanel/Panel/NextButton";
constexpr const char* kRestartButton = "Game/UI/GameOverPanel/Panel/RestartButton";
constexpr const char* kSpinButton = "Game/UI/WinPanel/Panel/Spin/ClaimButton";
constexpr const char* kReviveButton = "Game/UI/GameOverPanel/Panel/ReviveButton";

engine::GameObject* FindInScenes(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (size_t s = 0; s < engine::SceneManager::sceneCount(); ++s) {
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(s).GetRootGameObjects()) {
      if (root->name() != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
  }
  return nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(std::optional<Result> result, int levels, Sink sink)
    : _result(result), _levels(levels), _sink(std::move(sink)) {}

void AutoplayBot::Tap(float x, float y) {
  auto& input = engine::Engine::Instance().GetOrAddService<engine::InputService>();
  input.injection().InjectTap(0, engine::Vector2{x, y});
  _cooldown = kTapInterval;
}

bool AutoplayBot::IsShown(std::string_view path) const {
  engine::GameObject* object = FindInScenes(path);
  return object != nullptr && object->activeInHierarchy();
}

bool AutoplayBot::TapButton(std::string_view path) {
  engine::GameObject* object = FindInScenes(path);
  if (object == nullptr || !object->activeInHierarchy()) return false;
  auto* rect = object->GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return false;
  const engine::Vector2 p = rect->screenPivot();
  Tap(p.x, p.y);
  return true;
}

void AutoplayBot::Step() {
  const float dt = engine::Time::unscaledDeltaTime();
  _cooldown -= dt;
  GameManager* game = Singleton::Get<GameManager>();
  if (game == nullptr) return;
  LevelManager* levels = game->GetLevelManager();
  const engine::Ref<engine::Object> level(levels != nullptr ? levels->CurrentLevel() : nullptr);
  if (!level.SameAs(_level)) {
    _level = level;
    _revived = false;
    _spun = false;
    _levelStartFrame = engine::Time::frameCount();
  }

  // Every result is reported when its panel appears, also while the bot waits.
  const bool won = IsShown(kNextButton);
  const bool resultShown = won || IsShown(kRestartButton);
  const bool canRevive = !won && !_revived && IsShown(kReviveButton);
  if (resultShown && !_resultReported) {
    _resultReported = true;
    // A revived run ends a second time as the same level.
    if (!_revived) ++_finished;
    char line[160];
    std::snprintf(line, sizeof line, "level %d: %s%s, money %d, frames %lld, time %.1f s", _finished,
                  won ? "win" : "fail", _revived ? " after a revive" : "", game->GetActiveSaveData().score,
                  static_cast<long long>(engine::Time::frameCount() - _levelStartFrame), engine::Time::time());
    _sink(line);
    _quitPending = _levels > 0 && _finished >= _levels && !canRevive;
  }
  if (!resultShown) _resultReported = false;

  // Behind a full-screen ad there is nothing to press; headless ads end by themselves.
  if (_cooldown > 0 || Game::GenericSystems::MonetizationSystems::GameLauncher::IsGamePaused()) return;

  if (DebugLevelResult::CanFinish()) {
    _playing += dt;
    if (_result && _playing >= kPlaySeconds) {
      const bool win = *_result == Result::Win;
      DebugLevelResult::Finish(win ? DebugLevelResult::Result::Win : DebugLevelResult::Result::Fail);
      _cooldown = kTapInterval;
    }
    return;
  }
  _playing = 0;

  if (resultShown) {
    // A win is worth a spin of the wheel, a loss a revive: the ad plays and the reward leads on
    // by itself (to the next level, or back into the run).
    if (won && !_spun && TapButton(kSpinButton)) {
      _spun = true;
      _cooldown = kSpinWaitSeconds;
      return;
    }
    if (canRevive && TapButton(kReviveButton)) {
      _revived = true;
      _cooldown = kSpinWaitSeconds;
      return;
    }
    TapButton(won ? kNextButton : kRestartButton);
    if (_quitPending) engine::Application::Quit();
    return;
  }
  // The last level reported was left by a spin's payout.
  if (_quitPending) {
    engine::Application::Quit();
    return;
  }

  // A level waits for its first touch: tap the track, away from the UI.
  const auto& render = engine::render::RenderService::Get();
  const float x = static_cast<float>(render.screenWidth()) * 0.5f;
  const float y = static_cast<float>(render.screenHeight()) * 0.48f;
  if (!engine::ui::UIHitTest::IsPointerOverUI(engine::Vector2{x, y})) Tap(x, y);
}

}  // namespace kelvor::app
