#pragma once
// The owner of a formation: computes its slots from the FormationBase on the same object, spawns
// soldiers onto them, keeps every soldier walking to its slot and re-packs the slots half a
// second after the last death.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Game::Scripts::InGame {

class FormationBase;
class FormationTarget;

enum class Axis : uint8_t { None = 0, X = 1, Y = 2, Z = 4 };
KV_ENUM_NAMES(Axis, None, X, Y, Z)

class ArmyBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(ArmyBase);

  // Designer values.
  engine::PrefabRef<FormationTarget> soldierTemplate;
  engine::Ref<engine::Transform> spawnParent;
  Axis axis = Axis::None;  // points sorted by this coordinate, largest first
  // Layouts that show a standing formation fill its slots when the level starts (nothing else in
  // the game spawns soldiers).
  bool fillOnStart = false;

  bool DisableFormation = false;
  int32_t TotalValue = 0;  // for callers; not used by the army

  FormationBase* Formation();
  const std::vector<engine::Ref<FormationTarget>>& SpawnedSoldiers() const { return _spawnedSoldiers; }
  const std::vector<engine::Vector3>& Points() const { return _points; }

  void Spawn(int count);
  void Spawn(int count, engine::Vector3 offset);
  void Spawn(FormationTarget& soldier);
  void SpawnOnPoints(const std::vector<engine::Vector3>& points);
  void FillAllPoints();
  // count more soldiers still leave the last slot free.
  bool TrySpawnSoldier(int count) const;
  engine::Vector3 GetAvailableLastPoint() const;
  void SetSoldier(FormationTarget& soldier, engine::Vector3 followPos);
  void Kill(FormationTarget& soldier);
  void Kill(int num);
  // Freezes the re-packing for half a second after a death (each death restarts the window).
  void Prevent();
  void UpdateFormation();
  // Throws engine::ArgumentException for an axis outside the enumeration.
  void Sort();

 protected:
  void Start() override;
  void Update() override;

 private:
  FormationTarget* MakeSoldier(engine::Vector3 at);
  engine::Routine PreventRoutine();

  std::vector<engine::Ref<FormationTarget>> _spawnedSoldiers;
  std::vector<engine::Vector3> _points;
  engine::Ref<FormationBase> _formation;
  float _preventThreshold = 0.5f;
  float _preventTimer = 0.0f;
  bool _preventRunning = false;
};

}  // namespace Game::Scripts::InGame
