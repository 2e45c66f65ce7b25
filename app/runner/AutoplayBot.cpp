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
#include "game/hazards/FinishLine.h"
#include "game/hazards/SolidObstacle.h"
#include "game/hazards/EnemyCollectable.h"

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
using Game::Scripts::InGame::SolidObstacle;
using Game::Scripts::InGame::EnemyCollectable;

// How far ahead of the column's front the bot looks, world units (about two seconds of running).
constexpr float kLookAhead = 25.0f;
// Half the width a carried tray sweeps, with a little room to spare.
constexpr float kTrayHalfWidth = 0.9f;

bool Overlaps(const engine::Bounds& b, float lane, float zFrom, float zTo) {
  return b.max().z > zFrom && b.min().z < zTo && b.max().x > lane - kTrayHalfWidth && b.min().x < lane + kTrayHalfWidth;
}

engine::Bounds BoundsOf(const engine::Component& c) {
  if (const auto* collider = c.GetComponent<engine::Collider>()) return collider->bounds();
  const engine::Vector3 p = c.transform().position();
  return engine::Bounds(p, engine::Vector3(1.0f, 1.0f, 1.0f));
}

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
    ReadTrack();
  }
  const bool playing = DebugLevelResult::CanFinish();
  if (playing && !_started) {
    // The run's clock starts with the first touch; a revive goes on with the same run.
    _started = true;
    // Read again: a level swapped in before the first touch leaves the old one until frame end.
    ReadTrack();
    _levelStartFrame = engine::Time::frameCount();
    _levelStartTime = engine::Time::time();
    _moneyAtStart = game->GetActiveSaveData().score;
    _current = LevelReport{};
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

void AutoplayBot::Report(bool won, bool final) {
  GameManager* game = Singleton::Get<GameManager>();
  // A revived run ends a second time as the same level.
  if (!_revived) ++_finished;
  _current.number = _finished;
  _current.won = won;
  _current.revived = _revived;
  _current.final = final;
  if (won) _current.cause = Cause::None;
  else if (_current.cause == Cause::None) _current.cause = Cause::Other;
  _current.money = game != nullptr ? game->GetActiveSaveData().score : 0;
  _current.moneyEarned = _current.money - _moneyAtStart;
  _current.frames = engine::Time::frameCount() - _levelStartFrame;
  _current.seconds = engine::Time::time() - _levelStartTime;
  _sink(_current);
}

// Gaps stay where the level put them and obstacles are few: both are looked up once per level
// (a scene search each frame would cost more than the game's own frame).
void AutoplayBot::ReadTrack() {
  _holes.clear();
  _obstacles.clear();
  for (const CutRoad* gap : engine::FindObjectsOfType<CutRoad>()) _holes.push_back(BoundsOf(*gap));
  for (SolidObstacle* obstacle : engine::FindObjectsOfType<SolidObstacle>()) _obstacles.emplace_back(obstacle);
  _enemies.clear();
  for (EnemyCollectable* enemy : engine::FindObjectsOfType<EnemyCollectable>()) _enemies.emplace_back(enemy);
}

void AutoplayBot::Observe() {
  Player* player = Singleton::Get<Player>();
  if (player == nullptr) return;
  _current.levelScore = player->CurrentScoreValue();
  const CollectableStack* main = player->MainCollectable.get();
  if (player->FinishLine.get() != nullptr && !_current.valueAtFinishLine && main != nullptr) {
    _current.valueAtFinishLine = main->TotalValue;
  }
  if (main == nullptr || !DebugLevelResult::CanFinish()) return;
  // The cause of a loss is what was touching the main tray in the last frame it lived: a gap
  // under it, else an obstacle across it.
  const engine::Vector3 p = main->transform().position();
  Cause near = Cause::None;
  for (const engine::Bounds& gap : _holes) {
    if (Overlaps(gap, p.x, p.z - 1.0f, p.z + 1.0f)) near = Cause::Hole;
  }
  for (const auto& ref : _obstacles) {
    const SolidObstacle* obstacle = ref.get();
    if (obstacle != nullptr && Overlaps(BoundsOf(*obstacle), p.x, p.z - 1.5f, p.z + 1.5f)) near = Cause::Obstacle;
  }
  for (const auto& ref : _enemies) {
    const EnemyCollectable* enemy = ref.get();
    if (enemy != nullptr && enemy->gameObject().activeInHierarchy() &&
        Overlaps(BoundsOf(*enemy), p.x, p.z - 2.0f, p.z + 2.0f)) {
      near = Cause::Enemy;
    }
  }
  _current.cause = near;
}

// Lane scoring. For each lane the runner can hold, everything ahead of the column's front up to
// kLookAhead is weighed by how soon it comes (weight 1 / (1 + distance / 10)):
//  - a gap under any part of the column (runner to front, plus the look-ahead) rules the lane
//    out: the trays over it fall, and the main tray with them ends the run;
//  - an obstacle that can still hit costs 1000: it strikes the column's front off and the main
//    tray with it;
//  - an enemy weaker than the main tray gains its value, a stronger one costs 1000 like an
//    obstacle;
//  - a loose tray gains its value (a negative one costs it);
//  - moving costs 0.05 a unit, so equal lanes do not make the runner wander.
// The skill decides how often the best lane is taken instead of a random one.
float AutoplayBot::ChooseLane() {
  Player* player = Singleton::Get<Player>();
  if (player == nullptr || player->PlayerHolder() == nullptr) return 0.0f;
  const float current = player->transform().localPosition().x;
  std::uniform_real_distribution<float> coin(0.0f, 1.0f);
  if (_settings.skill < 1.0f && coin(_random) >= _settings.skill) {
    std::uniform_int_distribution<size_t> pick(0, std::size(kLanes) - 1);
    return kLanes[pick(_random)];
  }
  const float runnerZ = player->PlayerHolder()->transform().position().z;
  float frontZ = runnerZ + 2.0f;
  for (const auto& tray : player->CollectedCollectableStacksList) {
    if (const CollectableStack* t = tray.get()) frontZ = std::max(frontZ, t->transform().position().z);
  }
  const std::vector<CollectableStack*> trays = engine::FindObjectsOfType<CollectableStack>();
  const int32_t mainValue = player->MainCollectable.get() != nullptr ? player->MainCollectable->TotalValue : 0;
  const auto weight = [frontZ](float z) { return 1.0f / (1.0f + std::max(z - frontZ, 0.0f) / 10.0f); };
  float best = current;
  float bestScore = -1e9f;
  for (const float lane : kLanes) {
    bool blocked = false;
    for (const engine::Bounds& gap : _holes) blocked |= Overlaps(gap, lane, runnerZ - 1.0f, frontZ + 6.0f);
    if (blocked) continue;
    float score = -0.05f * std::abs(lane - current);
    for (const auto& ref : _obstacles) {
      const SolidObstacle* obstacle = ref.get();
      if (obstacle == nullptr || !obstacle->CanHit() || obstacle->IsDisabled()) continue;
      const engine::Bounds b = BoundsOf(*obstacle);
      if (Overlaps(b, lane, runnerZ - 0.5f, frontZ + kLookAhead)) score -= 1000.0f * weight(b.min().z);
    }
    for (const auto& ref : _enemies) {
      const EnemyCollectable* enemy = ref.get();
      if (enemy == nullptr || !enemy->gameObject().activeInHierarchy()) continue;
      const engine::Bounds b = BoundsOf(*enemy);
      if (!Overlaps(b, lane, runnerZ - 0.5f, frontZ + kLookAhead)) continue;
      // A weaker enemy joins the column with its value; a stronger one takes the main tray.
      score += enemy->value < mainValue ? static_cast<float>(enemy->value) * weight(b.min().z)
                                        : -1000.0f * weight(b.min().z);
    }
    for (const CollectableStack* tray : trays) {
      if (!tray->CanHitPlayer || !tray->CanInteract) continue;
      const engine::Vector3 p = tray->transform().position();
      const float ahead = p.z - frontZ;
      if (ahead < -1.0f || ahead > kLookAhead || std::abs(p.x - lane) > 1.2f) continue;
      score += static_cast<float>(tray->TotalValue) * weight(p.z);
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
