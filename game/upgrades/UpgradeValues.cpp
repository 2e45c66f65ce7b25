/*
 * Mirrors the header's initial values by hand, so a static value or event added there needs a line
 * here too, or its state carries over from one test to the next.
 */
#include "game/upgrades/UpgradeValues.h"

namespace KelvorCore::GenericSystems {

void UpgradeValues::ResetForTests() {
  _siloFillSpeed = -1.0f;
  _volunteerRecruitmentSpeed = -1.0f;
  _waterTruckCapacity = -1.0f;
  _firemanCount = -1;
  _volunteerWaitCount = -1;
  _truckZone = {};
  _currentIncomeValue = 0.0f;
  _currentLevelValue = 0;
  OnChangeTruckCapacity.Clear();
  OnWaterFillAllAction.Clear();
  OnTruckPurchasedWithRewarded.Clear();
  OnWaterGirlPurchased.Clear();
  OnVolunteerWaitPurchased.Clear();
}

}  // namespace KelvorCore::GenericSystems
