#include "app/runner/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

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
#include "game/hazards/CutRoad.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "engine/physics/Collider.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerHolder.h"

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
// Runner x of the lanes the bot steers between, and how often it picks one.
constexpr float kLanes[] = {-2.4f, -1.2f, 0.0f, 1.2f, 2.4f};
constexpr float kLaneSeconds = 0.25f;
// How far the finger goes in one frame, pixels, and the margin it keeps from the screen's edge.
constexpr float kFingerStep = 20.0f;
constexpr float kFingerMargin = 40.0f;
// The height of the held finger, a share of the screen from the bottom (the track, under no UI).
constexpr float kFingerHeight = 0.35f;

using Game::Scripts::InGame::CollectableStack;
using Game::Scripts::InGame::CutRoad;
using Game::Scripts::InGame::Player;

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
  const bool paused = Game::GenericSystems::MonetizationSystems::GameLauncher::IsGamePaused();
  if (_cooldown > 0 || paused) {
    if (!paused && DebugLevelResult::CanFinish()) Steer(dt);
    return;
  }

  if (DebugLevelResult::CanFinish()) {
    Steer(dt);
    _playing += dt;
    if (_result && _playing >= kPlaySeconds) {
      const bool win = *_result == Result::Win;
      DebugLevelResult::Finish(win ? DebugLevelResult::Result::Win : DebugLevelResult::Result::Fail);
      _cooldown = kTapInterval;
    }
    return;
  }
  _playing = 0;
  Release();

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

float AutoplayBot::ChooseLane() const {
  Player* player = Singleton::Get<Player>();
  if (player == nullptr || player->PlayerHolder() == nullptr) return 0.0f;
  const float runnerZ = player->PlayerHolder()->transform().position().z;
  float frontZ = runnerZ + 2.0f;
  for (const auto& tray : player->CollectedCollectableStacksList) {
    if (const CollectableStack* t = tray.get()) frontZ = std::max(frontZ, t->transform().position().z);
  }
  const std::vector<CutRoad*> gaps = engine::FindObjectsOfType<CutRoad>();
  const std::vector<CollectableStack*> trays = engine::FindObjectsOfType<CollectableStack>();
  const float current = player->transform().localPosition().x;
  float best = current;
  float bestScore = -1e9f;
  for (const float lane : kLanes) {
    bool blocked = false;
    for (const CutRoad* gap : gaps) {
      const auto* collider = gap->GetComponent<engine::Collider>();
      if (collider == nullptr) continue;
      const engine::Bounds b = collider->bounds();
      // Any tray from the runner to the column's front over the gap would fall.
      blocked |= b.max().z > runnerZ - 1.0f && b.min().z < frontZ + 6.0f && b.max().x > lane - 0.9f &&
                 b.min().x < lane + 0.9f;
    }
    if (blocked) continue;
    float score = -0.05f * std::abs(lane - current);
    for (const CollectableStack* tray : trays) {
      if (!tray->CanHitPlayer || !tray->CanInteract) continue;
      const engine::Vector3 p = tray->transform().position();
      const float ahead = p.z - frontZ;
      if (ahead < -1.0f || ahead > 25.0f || std::abs(p.x - lane) > 1.2f) continue;
      score += static_cast<float>(tray->TotalValue) / (1.0f + std::max(ahead, 0.0f) / 10.0f);
    }
    if (score > bestScore) {
      bestScore = score;
      best = lane;
    }
  }
  return best;
}

void AutoplayBot::Steer(float dt) {
  Player* player = Singleton::Get<Player>();
  auto* swerve = player == nullptr ? nullptr : player->SwerveInputController();
  if (swerve == nullptr || swerve->MinDistanceToMove() <= 0.0f) return;
  auto& input = engine::Engine::Instance().GetOrAddService<engine::InputService>();
  const auto& render = engine::render::RenderService::Get();
  const float width = static_cast<float>(render.screenWidth());
  const float y = static_cast<float>(render.screenHeight()) * kFingerHeight;
  if (!_holding) {
    _fingerX = width * 0.5f;
    input.injection().InjectTouch(0, engine::TouchPhase::Began, {_fingerX, y});
    _holding = true;
    _laneTimer = 0;
    return;
  }
  _laneTimer -= dt;
  if (_laneTimer <= 0) {
    _lane = ChooseLane();
    _laneTimer = kLaneSeconds;
  }
  const float pixels = (_lane - player->transform().localPosition().x) / swerve->MinDistanceToMove();
  if (std::abs(pixels) < 2.0f) return;
  const float next = _fingerX + std::clamp(pixels, -kFingerStep, kFingerStep);
  if (next < kFingerMargin || next > width - kFingerMargin) {
    // Out of room at the edge: lift the finger and put it down again in the middle.
    Release();
    return;
  }
  _fingerX = next;
  input.injection().InjectTouch(0, engine::TouchPhase::Moved, {_fingerX, y});
}

void AutoplayBot::Release() {
  if (!_holding) return;
  auto& input = engine::Engine::Instance().GetOrAddService<engine::InputService>();
  const auto& render = engine::render::RenderService::Get();
  input.injection().InjectTouch(0, engine::TouchPhase::Ended,
                                {_fingerX, static_cast<float>(render.screenHeight()) * kFingerHeight});
  _holding = false;
}

}  // namespace kelvor::app
