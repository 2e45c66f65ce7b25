#include "app/runner/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InjectedInput.h"
#include "engine/input/InputService.h"
#include "engine/physics/Collider.h"
#include "engine/render/RenderService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHitTest.h"
#include "game/frame/DebugLevelResult.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/Singleton.h"
#include "game/hazards/FinishLine.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/monetization/GameLauncher.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"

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
// Seconds between two looks at the track: a reaction time, drawn anew for each look.
constexpr float kReactionMin = 0.18f;
constexpr float kReactionMax = 0.32f;
// How long a hazard seen touching the main tray stays the cause of a loss that follows: the
// run ends a moment after the touch (a tray falls through a gap before it is gone).
constexpr float kCauseSeconds = 1.5f;
// How far the finger goes in one frame, pixels, and the margin it keeps from the screen's edge.
constexpr float kFingerStep = 20.0f;
constexpr float kFingerMargin = 40.0f;
// The height of the held finger, a share of the screen from the bottom (the track, under no UI).
constexpr float kFingerHeight = 0.35f;

using Game::Scripts::InGame::CollectableStack;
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

AutoplayBot::AutoplayBot(Settings settings, Sink sink)
    : _settings(settings), _sink(std::move(sink)), _random(settings.seed) {}

const char* AutoplayBot::CauseName(Cause cause) {
  switch (cause) {
    case Cause::None: return "none";
    case Cause::Obstacle: return "obstacle";
    case Cause::Hole: return "hole";
    case Cause::Enemy: return "enemy";
    case Cause::Other: return "other";
  }
  return "other";
}

std::string AutoplayBot::Describe(const LevelReport& r) {
  // New facts go at the end, so what reads the earlier ones keeps working.
  char line[220];
  std::snprintf(line, sizeof line, "level %d: %s%s, money %d, frames %lld, time %.1f s, score %d%s%s", r.number,
                r.won ? "win" : "fail", r.revived ? " after a revive" : "", r.money, static_cast<long long>(r.frames),
                r.seconds, r.levelScore, r.won ? "" : ", lost to ", r.won ? "" : CauseName(r.cause));
  return line;
}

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
  if (_debugKey) {
    engine::Engine::Instance().GetOrAddService<engine::InputService>().injection().InjectKey(*_debugKey, false);
    _debugKey.reset();
  }
  GameManager* game = Singleton::Get<GameManager>();
  if (game == nullptr) return;
  LevelManager* levels = game->GetLevelManager();
  const engine::Ref<engine::Object> level(levels != nullptr ? levels->CurrentLevel() : nullptr);
  if (!level.SameAs(_level)) {
    _level = level;
    _revived = false;
    _spun = false;
    _started = false;
    _track.Read();
  }
  const bool playing = DebugLevelResult::CanFinish();
  if (playing && !_started) {
    // The run's clock starts with the first touch; a revive goes on with the same run.
    _started = true;
    // Read again: a level swapped in before the first touch leaves the old one until frame end.
    _track.Read();
    _levelStartFrame = engine::Time::frameCount();
    _levelStartTime = engine::Time::time();
    _moneyAtStart = Money();
    _current = LevelReport{};
    _lastHazard = Cause::None;
  }
  if (_started) Observe();

  // Every result is reported when its panel appears, also while the bot waits.
  const bool won = IsShown(kNextButton);
  const bool resultShown = won || IsShown(kRestartButton);
  const bool canRevive = !won && !_revived && IsShown(kReviveButton);
  if (resultShown && !_resultReported) {
    _resultReported = true;
    Report(won, !canRevive);
    _quitPending = _settings.levels > 0 && _finished >= _settings.levels && !canRevive;
    // A player looks at the panel first; an interstitial of the level's end opens meanwhile.
    _cooldown = std::max(_cooldown, kTapInterval);
  }
  if (!resultShown) _resultReported = false;

  // Behind a full-screen ad there is nothing to press; headless ads end by themselves.
  const bool paused = Game::GenericSystems::MonetizationSystems::GameLauncher::IsGamePaused();
  if (_cooldown > 0 || paused) {
    if (!paused && playing) Steer(dt);
    return;
  }

  if (playing) {
    Steer(dt);
    _playing += dt;
    if (_settings.result && _playing >= kPlaySeconds) {
      // The debug keys, pressed like a tester at the keyboard would, so a recording keeps them.
      _debugKey = *_settings.result == Result::Win ? engine::Key::F2 : engine::Key::F3;
      engine::Engine::Instance().GetOrAddService<engine::InputService>().injection().InjectKey(*_debugKey, true);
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

// The money the player holds now. The save's copy is only brought up to date when the game is
// saved, after the result panel: the score manager holds the live count.
int32_t AutoplayBot::Money() {
  if (const auto* score = Singleton::Get<KelvorCore::Scripts::ScoreManager>()) return score->GameScore();
  GameManager* game = Singleton::Get<GameManager>();
  return game != nullptr ? game->GetActiveSaveData().score : 0;
}

void AutoplayBot::Report(bool won, bool final) {
  // A revived run ends a second time as the same level.
  if (!_revived) ++_finished;
  _current.number = _finished;
  _current.won = won;
  _current.revived = _revived;
  _current.final = final;
  _current.cause = Cause::None;
  if (!won) {
    _current.cause = _lastHazard != Cause::None ? _lastHazard : Cause::Other;
  }
  _current.money = Money();
  _current.moneyEarned = _current.money - _moneyAtStart;
  _current.frames = engine::Time::frameCount() - _levelStartFrame;
  _current.seconds = engine::Time::time() - _levelStartTime;
  _sink(_current);
}

void AutoplayBot::Observe() {
  Player* player = Singleton::Get<Player>();
  if (player == nullptr) return;
  _current.runScore = player->CurrentScoreValue();
  if (const auto* level = Singleton::Get<Game::Scripts::InGame::Level>()) _current.levelScore = level->Score();
  const CollectableStack* main = player->MainCollectable.get();
  // The line tells the runner when the main tray crosses it.
  if (!_current.valueAtFinishLine && main != nullptr && player->FinishLine.get() != nullptr) {
    _current.valueAtFinishLine = main->TotalValue;
  }
  if (main == nullptr || !DebugLevelResult::CanFinish()) return;
  // The cause of a loss is the last hazard seen touching the main tray shortly before the run
  // ended: a gap under it, an obstacle across it or an enemy on it. Told at the result panel,
  // which comes a second after the loss.
  const engine::Collider* collider = main->GetComponent<engine::Collider>();
  const engine::Bounds bounds =
      collider != nullptr ? collider->bounds() : engine::Bounds(main->transform().position(), engine::Vector3(1, 1, 1));
  const LaneScorer::Hazard hazard = _track.HazardAt(bounds);
  if (hazard != LaneScorer::Hazard::None) {
    _lastHazard = hazard == LaneScorer::Hazard::Hole       ? Cause::Hole
                  : hazard == LaneScorer::Hazard::Obstacle ? Cause::Obstacle
                                                           : Cause::Enemy;
    _lastHazardTime = engine::Time::time();
  } else if (engine::Time::time() - _lastHazardTime > kCauseSeconds) {
    _lastHazard = Cause::None;
  }
}

// The skill decides how often the best lane is taken instead of a random one.
float AutoplayBot::ChooseLane() {
  std::uniform_real_distribution<float> coin(0.0f, 1.0f);
  if (_settings.skill < 1.0f && coin(_random) >= _settings.skill) {
    std::uniform_int_distribution<size_t> pick(0, std::size(LaneScorer::kLanes) - 1);
    return LaneScorer::kLanes[pick(_random)];
  }
  return _track.BestLane();
}

void AutoplayBot::Steer(float dt) {
  Player* player = Singleton::Get<Player>();
  auto* swerve = player == nullptr ? nullptr : player->SwerveInputController();
  if (swerve == nullptr || swerve->MinDistanceToMove() <= 0.0f) return;
  // The fold section takes steering away: a player lets go.
  if (swerve->DisableInput()) {
    Release();
    return;
  }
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
    _laneTimer = std::uniform_real_distribution<float>(kReactionMin, kReactionMax)(_random);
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
