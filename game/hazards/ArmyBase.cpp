/*
 * Keeps a list of soldiers matched by position to a list of formation points: soldier i walks to
 * point i, relative to the army's own position. Start evaluates and sorts the points, spawning
 * appends soldiers, and UpdateFormation rewrites their targets each frame. Removing a soldier
 * shifts those behind it in the list, so a coroutine holds the old slot numbers for a short window
 * before the ranks close up.
 */
#include "game/hazards/ArmyBase.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Instantiate.h"
#include "engine/input/Input.h"
#include "game/hazards/FormationBase.h"
#include "game/hazards/FormationTarget.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(ArmyBase, "ArmyBase", KV_FIELD(soldierTemplate), KV_FIELD(spawnParent), KV_FIELD(axis),
             KV_FIELD(fillOnStart), KV_METHOD(FillAllPoints), KV_METHOD(UpdateFormation))

FormationBase* ArmyBase::Formation() {
  if (_formation.get() == nullptr) _formation = gameObject().GetComponent<FormationBase>();
  return _formation.get();
}

void ArmyBase::Start() {
  FormationBase* formation = Formation();
  // Without a formation the list is empty, so Spawn creates nobody.
  _points = formation == nullptr ? std::vector<engine::Vector3>{} : formation->EvaluatePoints();
  // Must precede the filling, because a soldier's slot is its index in the sorted list.
  Sort();
  if (fillOnStart) FillAllPoints();
}

void ArmyBase::Sort() {
  auto by = [this](auto coordinate) {
    // Descending order: z values 1, 3, 2 become 3, 2, 1. Points with equal coordinates may end up
    // in either order, as std::sort is not stable.
    std::sort(_points.begin(), _points.end(),
              [coordinate](const engine::Vector3& a, const engine::Vector3& b) { return coordinate(a) > coordinate(b); });
  };
  switch (axis) {
    case Axis::None:
      return;
    case Axis::X:
      return by([](const engine::Vector3& p) { return p.x; });
    case Axis::Y:
      return by([](const engine::Vector3& p) { return p.y; });
    case Axis::Z:
      return by([](const engine::Vector3& p) { return p.z; });
  }
  throw engine::ArgumentException("ArmyBase: axis " + std::to_string(static_cast<int>(axis)) + " is not an axis");
}

void ArmyBase::Update() {
  // Designers' keys for trying a formation out where a keyboard exists.
  if (engine::Input::GetKeyDown(engine::Key::A)) Spawn(1);
  if (engine::Input::GetKeyDown(engine::Key::S)) Kill(1);
  UpdateFormation();
}

void ArmyBase::UpdateFormation() {
  const engine::Vector3 origin = transform().position();
  for (size_t i = 0; i < _spawnedSoldiers.size(); ++i) {
    FormationTarget* soldier = _spawnedSoldiers[i].get();
    // An entry whose soldier is gone is skipped but keeps its place, so the others' slots do not
    // shift.
    if (soldier == nullptr || !soldier->UpdateFormationPosition) continue;
    if (!DisableFormation) {
      soldier->FollowIndex = static_cast<int>(i);
      // A soldier beyond the last point keeps its previous target.
      if (i < _points.size()) soldier->FollowPos = origin + _points[i];
    } else if (soldier->FollowIndex >= 0 && static_cast<size_t>(soldier->FollowIndex) < _points.size()) {
      soldier->FollowPos = origin + _points[static_cast<size_t>(soldier->FollowIndex)];
    }
  }
}

bool ArmyBase::TrySpawnSoldier(int count) const {
  // With 10 points and 9 soldiers, 1 + 9 < 10 is false, so Spawn stops at nine. The sum is taken
  // in 64 bits so that a large count cannot overflow.
  return static_cast<int64_t>(count) + static_cast<int64_t>(_spawnedSoldiers.size()) <
         static_cast<int64_t>(_points.size());
}

engine::Vector3 ArmyBase::GetAvailableLastPoint() const {
  const engine::Vector3 origin = transform().position();
  if (TrySpawnSoldier(1)) return origin + _points[_spawnedSoldiers.size()];
  // With no slot left to offer, the last point is returned; with no points at all, the plain zero
  // vector without the army's position.
  return _points.empty() ? engine::Vector3::zero() : origin + _points.back();
}

FormationTarget* ArmyBase::MakeSoldier(engine::Vector3 at) {
  if (soldierTemplate.empty()) {
    engine::Log::Error("ArmyBase: no soldier template", this);
    return nullptr;
  }
  auto made = engine::Instantiate(soldierTemplate, at, engine::Quaternion::identity(), spawnParent.get());
  if (!made) {
    engine::Log::Error("ArmyBase: a soldier could not be created: " + made.ErrorText(), this);
    return nullptr;
  }
  return made.value().get();
}

void ArmyBase::Spawn(int count) {
  for (int i = 0; i < count && TrySpawnSoldier(1); ++i) {
    const engine::Vector3 p = GetAvailableLastPoint();
    FormationTarget* soldier = MakeSoldier(p);
    if (soldier == nullptr) break;
    SetSoldier(*soldier, p);
  }
  UpdateFormation();
}

void ArmyBase::Spawn(int count, engine::Vector3 offset) {
  for (int i = 0; i < count && TrySpawnSoldier(1); ++i) {
    const engine::Vector3 p = GetAvailableLastPoint();
    // The soldier is created at `offset`, used as a position as it stands; p is only the slot it
    // then walks to.
    FormationTarget* soldier = MakeSoldier(offset);
    if (soldier == nullptr) break;
    SetSoldier(*soldier, p);
  }
  UpdateFormation();
}

void ArmyBase::Spawn(FormationTarget& /*soldier*/) {
  if (!TrySpawnSoldier(1)) return;
  const engine::Vector3 p = GetAvailableLastPoint();
  if (FormationTarget* made = MakeSoldier(p)) SetSoldier(*made, p);
}

void ArmyBase::SetSoldier(FormationTarget& soldier, engine::Vector3 followPos) {
  soldier.Army = this;
  soldier.FollowPos = followPos;
  // Appending gives the soldier the next list position, and with it the next slot.
  _spawnedSoldiers.emplace_back(soldier);
}

void ArmyBase::SpawnOnPoints(const std::vector<engine::Vector3>& points) {
  const engine::Vector3 origin = transform().position();
  for (const engine::Vector3& q : points) {
    const engine::Vector3 p = origin + q;
    FormationTarget* soldier = MakeSoldier(p);
    if (soldier == nullptr) break;
    SetSoldier(*soldier, p);
  }
  UpdateFormation();
}

void ArmyBase::FillAllPoints() {
  const size_t n = _spawnedSoldiers.size();
  const size_t m = _points.size();
  if (n < m) {
    // Hands over only the unfilled tail: 3 soldiers and 10 points give points 3 to 9.
    // SpawnOnPoints does not ask TrySpawnSoldier, so the last slot is filled too.
    SpawnOnPoints(std::vector<engine::Vector3>(_points.begin() + static_cast<std::ptrdiff_t>(n), _points.end()));
  } else if (n > m) {
    Kill(static_cast<int>(n - m));
  }
  UpdateFormation();
}

void ArmyBase::Kill(int num) {
  for (int i = 0; i < num && !_spawnedSoldiers.empty(); ++i) {
    // Copied before pop_back, which would leave a reference to the last element dangling.
    engine::Ref<FormationTarget> last = _spawnedSoldiers.back();
    _spawnedSoldiers.pop_back();
    if (FormationTarget* soldier = last.get()) engine::Destroy(&soldier->gameObject());
  }
  Prevent();
  UpdateFormation();
}

void ArmyBase::Kill(FormationTarget& soldier) {
  auto found = std::find(_spawnedSoldiers.begin(), _spawnedSoldiers.end(), engine::Ref<FormationTarget>(soldier));
  // Only a soldier on this army's list is destroyed.
  if (found != _spawnedSoldiers.end()) {
    _spawnedSoldiers.erase(found);
    engine::Destroy(&soldier.gameObject());
  }
  Prevent();
  UpdateFormation();
}

void ArmyBase::Prevent() {
  // A running routine reads this same timer, so resetting it extends the window and no second
  // routine is needed.
  _preventTimer = _preventThreshold;
  if (!_preventRunning) StartCoroutine(PreventRoutine());
}

engine::Routine ArmyBase::PreventRoutine() {
  _preventRunning = true;
  DisableFormation = true;
  while (_preventTimer > 0.0f) {
    co_await engine::WaitForEndOfFrame();
    _preventTimer -= engine::Time::deltaTime();
  }
  // Cleared before UpdateFormation, which then gives each soldier its list position as its new
  // slot.
  DisableFormation = false;
  _preventRunning = false;
  UpdateFormation();
}

}  // namespace Game::Scripts::InGame
