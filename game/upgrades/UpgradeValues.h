#pragma once
// The values upgrades drive, in one process-wide store that gameplay reads. -1 marks a value no
// upgrade has set yet. Main thread only.
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "game/frame/EventArgs.h"

namespace KelvorCore::GenericSystems {

class UpgradeValues {
 public:
  UpgradeValues() = delete;

  static float SiloFillSpeed() { return _siloFillSpeed; }
  static float VolunteerRecruitmentSpeed() { return _volunteerRecruitmentSpeed; }
  static float WaterTruckCapacity() { return _waterTruckCapacity; }
  static int32_t FiremanCount() { return _firemanCount; }
  static int32_t VolunteerWaitCount() { return _volunteerWaitCount; }
  // Empty until set, and again once the object is destroyed.
  static engine::GameObject* TruckZone() { return _truckZone.get(); }
  // Money per beaten value wall.
  static float CurrentIncomeValue() { return _currentIncomeValue; }
  // Start value of upgradable trays.
  static int32_t CurrentLevelValue() { return _currentLevelValue; }

  static void ChangeSiloFillSpeed(float value) { _siloFillSpeed = value; }
  static void ChangeVolunteerRecruitmentSpeed(float value) { _volunteerRecruitmentSpeed = value; }
  static void ChangeWaterTruckCapacity(int32_t value) { _waterTruckCapacity = static_cast<float>(value); }
  static void ChangeFiremanCount(int32_t value) { _firemanCount = value; }
  static void ChangeVolunteerWaitCount(int32_t value) { _volunteerWaitCount = value; }
  static void SetTruckZone(engine::GameObject* zone) { _truckZone = engine::Ref<engine::GameObject>(zone); }
  static void ChangeCurrentIncomeValue(float value) { _currentIncomeValue = value; }
  static void ChangeCurrentLevelValue(int32_t value) { _currentLevelValue = value; }

  // Raised with no sender (nullptr) and empty arguments.
  static void FireOnChangeTruckCapacity() { OnChangeTruckCapacity.Raise(nullptr, Scripts::EventArgs::Empty); }

  static inline engine::Event<engine::Object*, const Scripts::EventArgs&> OnChangeTruckCapacity;
  static inline engine::Event<> OnWaterFillAllAction;
  static inline engine::Event<> OnTruckPurchasedWithRewarded;
  static inline engine::Event<> OnWaterGirlPurchased;
  static inline engine::Event<> OnVolunteerWaitPurchased;

  // Every value back to its initial state and every notification without subscribers. For
  // tests: the game's store lives as long as the process.
  static void ResetForTests();

 private:
  static inline float _siloFillSpeed = -1.0f;
  static inline float _volunteerRecruitmentSpeed = -1.0f;
  static inline float _waterTruckCapacity = -1.0f;
  static inline int32_t _firemanCount = -1;
  static inline int32_t _volunteerWaitCount = -1;
  static inline engine::Ref<engine::GameObject> _truckZone;
  static inline float _currentIncomeValue = 0.0f;
  static inline int32_t _currentLevelValue = 0;
};

}  // namespace KelvorCore::GenericSystems
