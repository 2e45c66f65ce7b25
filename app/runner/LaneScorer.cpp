#include "app/runner/LaneScorer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "game/frame/Singleton.h"
#include "game/hazards/CutRoad.h"
#include "game/hazards/EnemyCollectable.h"
#include "game/hazards/FinishLine.h"
#include "game/hazards/Mover.h"
#include "game/hazards/SolidObstacle.h"
#include "game/runner/AddOperator.h"
#include "game/runner/BakeGate.h"
#include "game/runner/CollectDoor.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/ConverterDoor.h"
#include "game/runner/CreamMachine.h"
#include "game/runner/DivideOperator.h"
#include "game/runner/DoughMachine.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/FoldEnter.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/MultiplyOperator.h"
#include "game/runner/OperatorBase.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerHolder.h"
#include "game/runner/RemoveOperator.h"

namespace kelvor::app {
namespace {

using namespace Game::Scripts::InGame;
using KelvorCore::Scripts::Singleton;

// How far ahead of the column's front the bot looks, world units (about two seconds of running).
constexpr float kLookAhead = 25.0f;
// Half the width a carried tray sweeps at its smallest, and the room the bot keeps beside its
// trays (a tray grows with its value: the column is as wide as its widest tray).
constexpr float kTrayHalfWidth = 0.9f;
constexpr float kRoom = 0.1f;
// Half the runner's depth: an obstacle that strikes the runner stuns it, and the column is
// pushed back into the obstacle.
constexpr float kBodyHalfDepth = 0.6f;
// How far ahead of the column's front a danger can still be steered round by a later lane
// change; one further ahead only ends the play of the lane, at a small cost.
constexpr float kDodge = 8.0f;
constexpr float kDetour = 5.0f;
// What a loss costs, on top of all the column is worth (a lost lane counts nothing of it).
constexpr float kLoss = 1000.0f;
// A carried tray counts half of the main tray's value: it pays money at the finish line, while
// the main tray's value breaks the walls of the bonus rush and beats the enemies.
constexpr float kCarriedShare = 0.5f;
// The value the bot expects the next tray to bring to an operator waiting on the main tray.
constexpr int64_t kExpectedTray = 3;

bool Overlaps(const engine::Bounds& b, float lane, float halfWidth, float zFrom, float zTo) {
  return b.max().z > zFrom && b.min().z < zTo && b.max().x > lane - halfWidth && b.min().x < lane + halfWidth;
}

engine::Bounds BoundsOf(const engine::Component& c) {
  if (const auto* collider = c.GetComponent<engine::Collider>()) return collider->bounds();
  const engine::Vector3 p = c.transform().position();
  return engine::Bounds(p, engine::Vector3(1.0f, 1.0f, 1.0f));
}

using Tray = LaneScorer::Tray;

Tray TrayOf(const CollectableStack& stack) {
  Tray t;
  t.value = stack.TotalValue;
  if (const auto* d = stack.GetComponent<DoughTarget>()) {
    t.target = true;
    t.dough = d->IsDoughFinished;
    t.baked = d->IsBakeFinished;
    t.creamed = d->IsCreamFinished;
  }
  return t;
}

enum class Op { None, Add, Multiply, Divide, Remove };

Op OpOf(const OperatorBase* op) {
  if (op == nullptr) return Op::None;
  if (dynamic_cast<const AddOperator*>(op) != nullptr) return Op::Add;
  if (dynamic_cast<const MultiplyOperator*>(op) != nullptr) return Op::Multiply;
  if (dynamic_cast<const DivideOperator*>(op) != nullptr) return Op::Divide;
  if (dynamic_cast<const RemoveOperator*>(op) != nullptr) return Op::Remove;
  return Op::None;
}

// The operators' arithmetic (main tray b, the tray behind it m), as the game does it.
int64_t Apply(Op op, int64_t b, int64_t m) {
  switch (op) {
    case Op::Add: return b + m;
    case Op::Multiply: return b * m;
    case Op::Divide: return m == 0 ? b : static_cast<int64_t>(std::ceil(static_cast<double>(b) / static_cast<double>(m)));
    case Op::Remove: return std::max<int64_t>(b - m, 0);
    case Op::None: return b;
  }
  return b;
}

// The column as the bot plays it forward: the main tray, the trays behind it (slot 1 first,
// so the newest is at the back, at the column's front end), an operator waiting on the main tray.
// The carried list is the scorer's, reused from lane to lane.
struct Column {
  Tray main;
  std::vector<Tray>& carried;
  Op waiting = Op::None;
  int64_t macarons = 0;

  void Join(const Tray& t) {
    if (waiting != Op::None) {
      main.value = Apply(waiting, main.value, t.value);
      waiting = Op::None;
    } else {
      carried.push_back(t);
    }
  }
  void Pick(Op op) {
    if (op == Op::None) return;
    if (carried.empty()) {
      // A second operator reaching the waiting one throws itself away.
      if (waiting == Op::None) waiting = op;
      return;
    }
    main.value = Apply(op, main.value, carried.front().value);
    carried.erase(carried.begin());
  }
  void Merge(bool add) {
    int64_t sum = 0;
    for (const Tray& t : carried) sum += t.value;
    main.value = add ? main.value + sum : std::max<int64_t>(main.value - sum, 0);
    carried.clear();
    waiting = Op::None;  // the door throws the waiting operator away
  }
  template <class F>
  void EachTray(F f) {
    f(main);
    for (Tray& t : carried) f(t);
  }
  // An enemy met head-on meets the column's front end first: each carried tray wears its value
  // down and is thrown away; what is left of it the main tray absorbs, or loses to.
  bool Fight(int64_t enemy, bool headOn) {
    while (headOn && enemy > 0 && !carried.empty()) {
      enemy -= carried.back().value;
      carried.pop_back();
    }
    if (enemy <= 0) return true;
    if (main.value < enemy) return false;
    main.value += enemy;
    return true;
  }
  float Worth() const {
    float worth = static_cast<float>(main.value) + static_cast<float>(macarons);
    for (const Tray& t : carried) worth += kCarriedShare * static_cast<float>(t.value);
    if (waiting != Op::None) {
      // What the next tray is expected to make of it, less the tray it uses up.
      worth += static_cast<float>(Apply(waiting, main.value, kExpectedTray) - main.value) -
               kCarriedShare * static_cast<float>(kExpectedTray);
    }
    return worth;
  }
};

}  // namespace

bool LaneScorer::FullWidth(Kind kind) {
  switch (kind) {
    case Kind::AddDoor:
    case Kind::RemoveDoor:
    case Kind::ConverterDoor:
    case Kind::DoughMachine:
    case Kind::BakeGate:
    case Kind::CreamMachine:
    case Kind::FoldEnter:
    case Kind::Finish: return true;
    default: return false;
  }
}

void LaneScorer::Read() {
  _pieces.clear();
  Player* player = Singleton::Get<Player>();
  const CollectableStack* mainTray = player != nullptr ? player->MainCollectable.get() : nullptr;
  const auto add = [this](Kind kind, const engine::Component& c, int32_t points = 0) {
    _pieces.push_back(
        Piece{kind, BoundsOf(c), points, false, engine::Ref<engine::Component>(const_cast<engine::Component*>(&c))});
  };
  for (const CollectableStack* tray : engine::FindObjectsOfType<CollectableStack>()) {
    if (tray != mainTray && !tray->IsCollected) add(Kind::Tray, *tray);
  }
  for (const MacaronStack* m : engine::FindObjectsOfType<MacaronStack>()) {
    if (!m->IsCollected) add(Kind::Macaron, *m);
  }
  for (const OperatorBase* op : engine::FindObjectsOfType<OperatorBase>()) {
    if (!op->IsCollected) add(Kind::Operator, *op);
  }
  for (const CollectDoor* door : engine::FindObjectsOfType<CollectDoor>()) {
    add(door->isAddDoor ? Kind::AddDoor : Kind::RemoveDoor, *door);
  }
  for (const ConverterDoor* door : engine::FindObjectsOfType<ConverterDoor>()) add(Kind::ConverterDoor, *door);
  for (const DoughMachine* m : engine::FindObjectsOfType<DoughMachine>()) add(Kind::DoughMachine, *m, m->doughPoint);
  for (const BakeGate* m : engine::FindObjectsOfType<BakeGate>()) add(Kind::BakeGate, *m, m->bakePoint);
  for (const CreamMachine* m : engine::FindObjectsOfType<CreamMachine>()) add(Kind::CreamMachine, *m, m->creamPoint);
  for (const FoldEnter* f : engine::FindObjectsOfType<FoldEnter>()) add(Kind::FoldEnter, *f);
  for (const Finish::FinishLine* line : engine::FindObjectsOfType<Finish::FinishLine>()) add(Kind::Finish, *line);
  for (const CutRoad* gap : engine::FindObjectsOfType<CutRoad>()) add(Kind::Hole, *gap);
  for (const EnemyCollectable* enemy : engine::FindObjectsOfType<EnemyCollectable>()) add(Kind::Enemy, *enemy);
  for (const SolidObstacle* obstacle : engine::FindObjectsOfType<SolidObstacle>()) {
    add(Kind::Obstacle, *obstacle);
    // A moving obstacle may be anywhere on its way when the column gets there.
    if (const Mover* mover = obstacle->GetComponent<Mover>()) {
      _pieces.back().moving = true;
      engine::Bounds& b = _pieces.back().bounds;
      const engine::Vector3 out = mover->moveDir.normalized() * mover->moveDistance;
      b.Encapsulate(engine::Bounds(b.center + out, b.size()));
    }
  }
  std::sort(_pieces.begin(), _pieces.end(),
            [](const Piece& a, const Piece& b) { return a.bounds.min().z < b.bounds.min().z; });
}

bool LaneScorer::Moves(Kind kind) {
  return kind == Kind::Tray || kind == Kind::Macaron || kind == Kind::Operator || kind == Kind::Enemy;
}

// What the column can meet from now on: each piece with where it stands now, in track order.
const LaneScorer::View& LaneScorer::Look() const {
  std::vector<Seen> ahead = std::move(_view.ahead);
  ahead.clear();
  _view = View{};
  _view.ahead = std::move(ahead);
  View& view = _view;
  view.halfWidth = kTrayHalfWidth;
  const Player* player = Singleton::Get<Player>();
  if (player == nullptr || player->PlayerHolder() == nullptr) return view;
  view.current = player->transform().localPosition().x;
  view.runnerZ = player->PlayerHolder()->transform().position().z;
  view.frontZ = view.runnerZ + 2.0f;
  // Only the trays fall or are struck, so the column's back is the main tray's back edge.
  float back = std::numeric_limits<float>::max();
  for (const auto& ref : player->CollectedCollectableStacksList) {
    if (const CollectableStack* t = ref.get()) {
      view.frontZ = std::max(view.frontZ, t->transform().position().z);
      const engine::Bounds b = BoundsOf(*t);
      back = std::min(back, b.min().z - kRoom);
      view.halfWidth = std::max(view.halfWidth, b.extents.x + kRoom);
    }
  }
  view.backZ = back < std::numeric_limits<float>::max() ? back : view.runnerZ;
  const float start = std::min(view.backZ, view.runnerZ - kBodyHalfDepth);
  const float end = view.frontZ + kLookAhead;
  for (const Piece& piece : _pieces) {
    const engine::Component* live = piece.ref.get();
    if (live == nullptr || !live->gameObject().activeInHierarchy()) continue;
    // Trays are knocked off, enemies run ahead, operators are thrown: those are seen where they
    // are now.
    engine::Bounds bounds = Moves(piece.kind) ? BoundsOf(*live) : piece.bounds;
    if (bounds.max().z < start || bounds.min().z > end) continue;
    // A moving obstacle beside the column already is where it is now: it has no time to go
    // anywhere else before the column is past.
    if (piece.moving && bounds.min().z < view.frontZ) bounds = BoundsOf(*live);
    view.ahead.push_back({&piece, bounds, live});
  }
  std::sort(view.ahead.begin(), view.ahead.end(),
            [](const Seen& a, const Seen& b) { return a.bounds.min().z < b.bounds.min().z; });
  return view;
}

// Lane scoring. The column is played forward along the lane through every piece of the track
// from the main tray to kLookAhead past the column's front, in track order, as the game would:
//  - a loose tray joins the column (or completes the operator waiting on the main tray);
//  - an operator combines the main tray with the tray behind it, or waits for the next one;
//  - a collect door folds the carried trays into the main tray (adding or taking away), and it
//    or a converter door throws the waiting operator away;
//  - the dough machine, the bake gate and the cream machine raise the trays with a dough target
//    that are at their step (dough first, then baking and cream in either order);
//  - a macaron adds its value to the run's score;
//  - past the fold section's entrance the runner is recentred, so what follows counts in the
//    middle lane whichever lane was chosen;
//  - an enemy met head-on wears down the column's front trays and is absorbed by the main tray,
//    or beats it; one beside the column (steered into from the side) meets the main tray alone;
//  - a gap under the column, an obstacle (all the ground a moving one sweeps; it strikes the
//    runner as well as the trays) or an enemy that beats the main tray, nearer than kDodge to the
//    column's front (or beside it already), is a loss: the lane scores -kLoss weighed by
//    1 / (1 + distance / 10), so the nearest loss is the worst. Any of these further ahead only
//    ends the play of the lane at a small cost (kDetour): the bot steers round it with a later
//    look, and what lies past it does not count for this lane.
// The score is what the column is then worth: the main tray's value, half of each carried tray,
// the macarons, and what a waiting operator is expected to make; moving costs 0.05 a unit, so
// equal lanes do not make the runner wander. The colour gate and the separator change no value.
float LaneScorer::Score(float lane, const View& view) const {
  const Player* player = Singleton::Get<Player>();
  if (player == nullptr) return 0.0f;
  _carried.clear();
  Column column{{}, _carried};
  for (const auto& ref : player->CollectedCollectableStacksList) {
    const CollectableStack* t = ref.get();
    if (t == nullptr) continue;
    if (t == player->MainCollectable.get()) {
      column.main = TrayOf(*t);
    } else {
      column.carried.push_back(TrayOf(*t));
    }
  }
  column.waiting = OpOf(player->LastOperator().get());
  const float start = view.backZ;
  const float bodyStart = std::min(view.backZ, view.runnerZ - kBodyHalfDepth);
  const float end = view.frontZ + kLookAhead;
  const float frontZ = view.frontZ;
  const auto weight = [frontZ](float z) { return 1.0f / (1.0f + std::max(z - frontZ, 0.0f) / 10.0f); };

  const float move = 0.05f * std::abs(lane - view.current);
  // A danger in the lane too near to steer round is a loss: the lane is worth nothing then, the
  // nearer the worse. One further ahead is a detour for a later look.
  const auto danger = [&](float z) {
    return z - frontZ < kDodge ? -kLoss * weight(z) - move : column.Worth() - move - kDetour;
  };
  float foldZ = std::numeric_limits<float>::max();
  for (const Seen& seen : view.ahead) {
    const Piece& piece = *seen.piece;
    const float nearZ = seen.bounds.min().z;
    const float at = nearZ > foldZ ? 0.0f : lane;
    // Obstacles strike the runner too; the rest meets the trays only.
    const float from = piece.kind == Kind::Obstacle ? bodyStart : start;
    if (!FullWidth(piece.kind) && !Overlaps(seen.bounds, at, view.halfWidth, from, end)) continue;
    switch (piece.kind) {
      case Kind::Hole: return danger(nearZ);
      case Kind::Obstacle: {
        const auto* obstacle = static_cast<const SolidObstacle*>(seen.live);
        if (!obstacle->CanHit() || obstacle->IsDisabled()) break;
        return danger(nearZ);
      }
      case Kind::Enemy:
        // Met head-on, the column's front trays wear the enemy down first; steered into from the
        // side (it stands beside the column), the main tray may well meet it first.
        if (!column.Fight(static_cast<const EnemyCollectable*>(seen.live)->value, nearZ >= frontZ)) return danger(nearZ);
        break;
      case Kind::Tray: {
        const auto* tray = static_cast<const CollectableStack*>(seen.live);
        if (tray->CanHitPlayer && tray->CanInteract && !tray->IsCollected) column.Join(TrayOf(*tray));
        break;
      }
      case Kind::Macaron: {
        const auto* macaron = static_cast<const MacaronStack*>(seen.live);
        if (macaron->CanHitPlayer && macaron->CanInteract && !macaron->IsCollected) column.macarons += macaron->collectPoint;
        break;
      }
      case Kind::Operator: {
        const auto* op = static_cast<const OperatorBase*>(seen.live);
        if (!op->IsTriggered && !op->IsThrown()) column.Pick(OpOf(op));
        break;
      }
      case Kind::AddDoor: column.Merge(true); break;
      case Kind::RemoveDoor: column.Merge(false); break;
      case Kind::ConverterDoor: column.waiting = Op::None; break;
      case Kind::DoughMachine:
        column.EachTray([&piece](Tray& t) {
          if (t.target && !t.dough) {
            t.dough = true;
            t.value += piece.points;
          }
        });
        break;
      case Kind::BakeGate:
        column.EachTray([&piece](Tray& t) {
          if (t.dough && !t.baked) {
            t.baked = true;
            t.value += piece.points;
          }
        });
        break;
      case Kind::CreamMachine:
        column.EachTray([&piece](Tray& t) {
          if (t.dough && !t.creamed) {
            t.creamed = true;
            t.value += piece.points;
          }
        });
        break;
      case Kind::FoldEnter:
        if (nearZ > view.runnerZ) foldZ = std::min(foldZ, nearZ);
        break;
      case Kind::Finish: break;
    }
  }
  return column.Worth() - move;
}

float LaneScorer::BestLane() const {
  const View& view = Look();
  float best = view.current;
  float bestScore = -std::numeric_limits<float>::max();
  for (const float lane : kLanes) {
    const float score = Score(lane, view);
    if (score > bestScore) {
      bestScore = score;
      best = lane;
    }
  }
  return best;
}

LaneScorer::Hazard LaneScorer::HazardAt(const engine::Bounds& tray) const {
  // A little room around the tray: the last look comes a physics step before the touch.
  const auto touches = [&tray](const engine::Bounds& b, float room) {
    return b.max().x > tray.min().x - room && b.min().x < tray.max().x + room && b.max().z > tray.min().z - room &&
           b.min().z < tray.max().z + room;
  };
  Hazard near = Hazard::None;
  for (const Piece& piece : _pieces) {
    const engine::Component* live = piece.ref.get();
    if (live == nullptr || !live->gameObject().activeInHierarchy()) continue;
    switch (piece.kind) {
      case Kind::Hole:
        if (near == Hazard::None && touches(piece.bounds, 0.5f)) near = Hazard::Hole;
        break;
      case Kind::Obstacle:
        if (near != Hazard::Enemy && touches(BoundsOf(*live), 1.0f)) near = Hazard::Obstacle;
        break;
      case Kind::Enemy:
        if (touches(BoundsOf(*live), 1.0f)) near = Hazard::Enemy;
        break;
      default: break;
    }
  }
  return near;
}

}  // namespace kelvor::app
