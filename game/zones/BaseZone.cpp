/*
 * Runs a zone from loading to completion. Start copies the saved entry into myData and the live
 * members, then CheckBuild picks the opening state. After the delayed enable, trigger callbacks
 * drive the rest: enter resets the rhythm, stay ticks the visuals and takes cost units, exit saves
 * an unfinished zone. The live progress is _currentCollectedZoneCost and _isZoneCompleted; myData
 * is its saved form, and Save overwrites it from the live members, so loaded data must pass
 * through SetDataToScript before a Save.
 */
#include "game/zones/BaseZone.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "game/zones/ZoneProgress.h"
#include "game/zones/ZoneSaveDataTraits.h"
#include "game/zones/ZoneTargetHelper.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(BaseZone, "BaseZone", KV_FIELD(myData), KV_FIELD(zoneStartCost), KV_FIELD(zoneSettingsData),
             KV_FIELD(baseMeshRenderer), KV_FIELD(radialMeshRenderer), KV_FIELD(countText),
             KV_FIELD(onZoneCompletedEvent), KV_FIELD(onTakeOneCostEvent), KV_FIELD(onBuildEvent),
             KV_FIELD(onBuildWithoutPurchaseEvent), KV_FIELD(onDelayedEnableEvent), KV_FIELD(onZoneReset),
             KV_FIELD(onCreatedEvent), KV_FIELD(onEnabledEvent), KV_FIELD(onDisabledEvent), KV_FIELD(onStartedEvent),
             KV_FIELD(onZoneTickEvent), KV_FIELD(onVolumeStayEvent),
             KV_FIELD(onZoneTargetInteractedBeforeCompleteCheckEvent),
             KV_FIELD(onZoneTargetInteractedAfterCompleteCheckEvent), KV_FIELD(onVolumeEnterEvent),
             KV_FIELD(onZoneTargetExitBeforeCompleteCheckEvent), KV_FIELD(onZoneTargetExitAfterCompleteCheckEvent),
             KV_FIELD(onVolumeExitEvent), KV_METHOD(ResetZone), KV_METHOD(CheckBuild), KV_METHOD(Build),
             KV_METHOD(BuildWithoutPurchase), KV_METHOD(DisableCollidersForAWhile), KV_METHOD(SetRewardedStatus),
             KV_METHOD(ChangeZoneTargetCost), KV_METHOD(EnableInteractionCheck), KV_METHOD(DisableInteractionCheck),
             KV_METHOD(SavePublic), KV_METHOD(WriteCountText))

namespace {
constexpr float kInteractionCheckDelay = 0.2f;
constexpr float kCostMultiplyDelay = 1.0f;
constexpr float kTimeMultiplierGrowth = 1.2f;
constexpr float kMaxTimeMultiplier = 7.0f;
}  // namespace

void BaseZone::Awake() {
  if (!zoneSettingsData.empty()) {
    auto loaded = ZoneSettingsData::Load(zoneSettingsData);
    if (loaded) {
      _settings = *loaded.value();
    } else {
      // A failed load is not fatal: _settings keeps its default timings and the zone goes on.
      engine::Log::Error("BaseZone: zone settings " + zoneSettingsData.path() + ": " + loaded.ErrorText() +
                             "; using the default timings",
                         this);
    }
  }
  _zoneCollider = GetComponent<engine::Collider>();
  if (auto* radial = radialMeshRenderer.get()) _initalRadialMeshMaterial = radial->material();
  if (auto* pure = baseMeshRenderer.get()) _initalPureMeshMaterial = pure->material();
  onCreatedEvent.Invoke();
}

void BaseZone::OnEnable() {
  Invoke(&BaseZone::DelayedEnable, _settings.delayedEnableDuration);
  SetInteractionCheck();
  onEnabledEvent.Invoke();
}

void BaseZone::OnDisable() { onDisabledEvent.Invoke(); }

void BaseZone::DelayedEnable() {
  _isDelayedEnableTriggered = true;
  // Targets that entered before this moment were ignored, so the collider is switched off and on
  // at once to make them enter again. The flag must be set first, or that new enter would be
  // dropped too.
  DisableCollidersForAWhile(0.0f);
  onDelayedEnableEvent.Invoke();
}

void BaseZone::Start() {
  // Nothing else loads a zone's progress: the zone does it before it builds from it.
  if (GetSaveData()) {
    // CheckBuild branches on myData, but the label and the fill are computed from the live members
    // filled here.
    SetDataToScript();
    engine::Log::Info("BaseZone: " + myData.ID + " resumes with " + std::to_string(_currentCollectedZoneCost) + " of " +
                          std::to_string(GetTargetCost()) + (_isZoneCompleted ? ", built" : ""),
                      this);
  }
  CheckBuild();
  onStartedEvent.Invoke();
}

void BaseZone::CheckBuild() {
  // An open zone has no price to show: it is built after the configured delay, and the label, the
  // fill and the cost multiply flag are left untouched.
  if (myData.IsOpen) {
    Invoke(&BaseZone::Build, _settings.directOpenDelayDuration);
    return;
  }
  UpdateCostWithLevel();
  if (myData.IsPurchased) {
    Build();
  } else {
    BuildWithoutPurchase();
  }
  WriteCountText();
  // Sets the restored fill in one jump, such as 0.3 for 3 of 10 collected, where
  // UpdateMeshRenderers would creep up to it.
  SetRadialMesh(GetPercent());
  Invoke(&BaseZone::EnableCostMultiply, kCostMultiplyDelay);
}

void BaseZone::DisableCollidersForAWhile(float seconds) {
  engine::Collider* collider = _zoneCollider.get();
  if (collider == nullptr) return;
  collider->SetEnabled(false);
  if (seconds <= 0.0f) {
    collider->SetEnabled(true);
    return;
  }
  StartCoroutine(ReenableColliderAfter(seconds));
}

engine::Routine BaseZone::ReenableColliderAfter(float seconds) {
  co_await engine::WaitSeconds(seconds);
  // The Ref is read again after the wait because the collider may have been destroyed in the
  // meantime.
  if (engine::Collider* collider = _zoneCollider.get()) collider->SetEnabled(true);
}

void BaseZone::SetInteractionCheck() {
  _isInteractionCheckEnabled = false;
  Invoke(&BaseZone::EnableInteractionCheck, kInteractionCheckDelay);
}

void BaseZone::OnTriggerEnter(engine::Collider& other) {
  OnZoneTargetEnter(other);
  onVolumeEnterEvent.Invoke(other);
}

void BaseZone::OnTriggerStay(engine::Collider& other) {
  OnZoneTargetStay(other);
  onVolumeStayEvent.Invoke(other);
}

void BaseZone::OnTriggerExit(engine::Collider& other) {
  OnZoneTargetExit(other);
  onVolumeExitEvent.Invoke(other);
}

bool BaseZone::CheckZoneTarget(const engine::Collider& collider, int32_t& instanceID) const {
  instanceID = collider.gameObject().GetInstanceID();
  return ZoneTargetHelper::CheckZoneTarget(instanceID);
}

void BaseZone::OnZoneTargetEnter(engine::Collider& collider) {
  int32_t id = 0;
  if (!_isDelayedEnableTriggered || !CheckZoneTarget(collider, id)) return;
  // While the interaction check is off, an entering target gets through only if an earlier enter
  // already set _canInteract; an exit clears it.
  if (_isInteractionCheckEnabled) {
    _canInteract = true;
  } else if (!_canInteract) {
    return;
  }
  _currentZoneTickDelayTime = 0.0f;
  _timeMultiplier = 1.0f;
  OnTargetInteractedBeforeCompleteCheck();
  if (!_isZoneCompleted) OnTargetInteractedAfterCompleteCheck();
}

void BaseZone::OnZoneTargetStay(engine::Collider& collider) {
  int32_t id = 0;
  if (!_isDelayedEnableTriggered || !CheckZoneTarget(collider, id)) return;
  const float step = engine::Time::fixedDeltaTime();
  // Only enter and exit reset this timer, so the delay applies once per visit and ZoneTick then
  // runs on every stay call. The timers and the multiplier belong to the zone, not to a target, so
  // several targets inside share them.
  _currentZoneTickDelayTime += step * _timeMultiplier;
  if (_currentZoneTickDelayTime < _settings.delayZoneTickDuration) return;
  ZoneTick();
  const IZoneTarget* target = ZoneTargetHelper::GetZoneTarget(id);
  // Looked at after ZoneTick because its handlers may have completed the zone or removed the
  // target. A moving target still ticks the visuals but pays nothing.
  if (_isZoneCompleted || target == nullptr || !target->IsStationary()) return;
  // The call that reaches the threshold only adds time; the next one spends. With a step of 0.02,
  // a multiplier of 1 and a threshold of 0.05, the timer goes 0.02, 0.04, 0.06 and the fourth call
  // takes the unit.
  if (_currentMoneySpendTimer < _settings.spendMoneyTimeThreshold) {
    _currentMoneySpendTimer += step * _timeMultiplier;
    return;
  }
  if (_canTimeMultiplierIncreaseOverTime) {
    // Grows by a fifth with each unit: 1.2, 1.44, about 1.73 and so on. From 1, the eleventh unit
    // reaches the cap, since 1.2 to the 11th is about 7.43 and is clamped to 7.
    _timeMultiplier = std::clamp(_timeMultiplier * kTimeMultiplierGrowth, 1.0f, kMaxTimeMultiplier);
  }
  _currentMoneySpendTimer = 0.0f;
  TakeOneCost();
  // Tested with >= because ChangeZoneTargetCost can lower the target below what is already
  // collected; the next unit then completes the zone.
  if (_currentCollectedZoneCost >= GetTargetCost()) CompleteZone(true);
}

void BaseZone::OnZoneTargetExit(engine::Collider& collider) {
  int32_t id = 0;
  if (!_isDelayedEnableTriggered || !CheckZoneTarget(collider, id)) return;
  _canInteract = false;
  _currentZoneTickDelayTime = 0.0f;
  _timeMultiplier = 1.0f;
  OnTargetExitBeforeCompleteCheck();
  // A finished zone needs no write here, as CompleteZone saved it when the last unit was taken.
  if (!_isZoneCompleted) {
    OnTargetExitAfterCompleteCheck();
    Save();
  }
}

void BaseZone::OnTargetInteractedBeforeCompleteCheck() { onZoneTargetInteractedBeforeCompleteCheckEvent.Invoke(); }
void BaseZone::OnTargetInteractedAfterCompleteCheck() { onZoneTargetInteractedAfterCompleteCheckEvent.Invoke(); }
void BaseZone::OnTargetExitBeforeCompleteCheck() { onZoneTargetExitBeforeCompleteCheckEvent.Invoke(); }
void BaseZone::OnTargetExitAfterCompleteCheck() { onZoneTargetExitAfterCompleteCheckEvent.Invoke(); }

void BaseZone::ZoneTick() {
  UpdateMeshRenderers();
  onZoneTickEvent.Invoke();
}

void BaseZone::TakeOneCost() {
  // Counted before the label and the event, so handlers already read the new amount.
  _currentCollectedZoneCost += 1;
  // The label counts down with every unit, not only when the zone is rebuilt.
  WriteCountText();
  onTakeOneCostEvent.Invoke();
}

// The live state is set before OnZoneCompleted so that handlers see a finished zone. Saving comes
// last and writes whatever they left: if one calls ResetZone, the reset state is stored.
void BaseZone::CompleteZone(bool saveAfter) {
  _currentCollectedZoneCost = GetTargetCost();
  _isZoneCompleted = true;
  WriteCountText();
  OnZoneCompleted();
  // A zone built by its target stays built after a restart.
  if (saveAfter) Save();
}

void BaseZone::OnZoneCompleted() { onZoneCompletedEvent.Invoke(); }

// Also runs at start for a purchased or open zone, so onZoneCompletedEvent fires on each such
// start and not only when the last unit is paid. Handlers bound to it must cope with that.
void BaseZone::Build() {
  OnZoneCompleted();
  onBuildEvent.Invoke();
}

void BaseZone::BuildWithoutPurchase() { onBuildWithoutPurchaseEvent.Invoke(); }

void BaseZone::ResetZone() {
  ResetCost();
  _isZoneCompleted = false;
  onZoneReset.Invoke();
}

void BaseZone::ResetCost() {
  _currentCollectedZoneCost = 0;
  SetRadialMesh(0.0f);
  SetPureMesh(1.0f);
  WriteCountText();
}

// The price does not depend on a level here, so only the label is refreshed; a derived zone can
// override this.
void BaseZone::UpdateCostWithLevel() { WriteCountText(); }

void BaseZone::WriteCountText() {
  if (auto* label = countText.get()) label->text = std::to_string(GetTargetCost() - _currentCollectedZoneCost);
}

int32_t BaseZone::GetTargetCost() const {
  return _overrideZoneTargetCostValue > 0 ? _overrideZoneTargetCostValue : zoneStartCost;
}

// Clamped for a target lowered below the collected amount: 12 collected against a target of 10
// leaves 0, not -2.
int32_t BaseZone::GetRemainingCost() const { return std::max(GetTargetCost() - _currentCollectedZoneCost, 0); }

void BaseZone::ChangeZoneTargetCost(int32_t cost) {
  _overrideZoneTargetCostValue = cost;
  WriteCountText();
}

float BaseZone::GetPercent() const {
  const int32_t target = GetTargetCost();
  // A zone that costs nothing is full.
  return target > 0 ? static_cast<float>(_currentCollectedZoneCost) / static_cast<float>(target) : 1.0f;
}

engine::render::Material* BaseZone::RadialMaterial() const {
  auto* radial = radialMeshRenderer.get();
  return radial != nullptr ? &radial->material() : nullptr;
}

engine::render::Material* BaseZone::PureMaterial() const {
  auto* pure = baseMeshRenderer.get();
  return pure != nullptr ? &pure->material() : nullptr;
}

void BaseZone::SetRadialMesh(float amount) {
  if (auto* material = RadialMaterial()) material->SetFloat(FillAmountShaderPropertyKey, amount);
}

void BaseZone::SetPureMesh(float amount) {
  if (auto* material = PureMaterial()) material->SetFloat(FillAmountShaderPropertyKey, amount);
}

void BaseZone::UpdateMeshRenderers() {
  engine::render::Material* radial = RadialMaterial();
  if (radial == nullptr) return;
  // The fill moves by at most one fixed step per call, so with a step of 0.02 going from 0.3 to
  // 0.4 takes about five ticks.
  const float fill = engine::Mathf::MoveTowards(radial->GetFloat(FillAmountShaderPropertyKey), GetPercent(),
                                                engine::Time::fixedDeltaTime());
  radial->SetFloat(FillAmountShaderPropertyKey, fill);
  // The base mesh runs one ahead of the radial fill: 0 gives 1 and 0.5 gives 1.5. ResetCost sets
  // the same pair, 0 and 1.
  SetPureMesh(fill + 1.0f);
}

bool BaseZone::GetSaveData() {
  Scripts::ActiveSaveData* record = ZoneProgress::Record();
  if (record == nullptr) return false;
  const auto& zones = record->zoneSaveDataList;
  const auto byId = std::find_if(zones.begin(), zones.end(), [&](const auto& z) { return z.ID == myData.ID; });
  if (byId != zones.end()) {
    myData.IsPurchased = byId->IsPurchased;
    myData.currentCost = byId->currentCost;
    return true;
  }
  // Reached only when no entry has the current ID, so an entry under the new ID wins over one
  // under the former ID.
  const auto byOldId = std::find_if(zones.begin(), zones.end(), [&](const auto& z) { return z.ID == myData.OldID; });
  if (byOldId == zones.end()) return false;
  myData.IsPurchased = byOldId->IsPurchased;
  myData.currentCost = byOldId->currentCost;
  // The live members are filled first because Save copies them into myData; otherwise the zeros of
  // a fresh zone would replace the progress just loaded.
  if (!myData.OldID.empty()) {
    // The entry moves to the new ID.
    SetDataToScript();
    Save();
  }
  return true;
}

void BaseZone::SetDataToScript() {
  _currentCollectedZoneCost = myData.currentCost;
  _isZoneCompleted = myData.IsPurchased;
}

void BaseZone::Save() {
  Scripts::ActiveSaveData* record = ZoneProgress::Record();
  if (record == nullptr) return;
  if (myData.ID.find_first_not_of(" \t\r\n") == std::string::npos) {
    // Save runs at every exit from an unfinished zone, so the flag limits the warning to one per
    // zone object.
    if (!_blankIdLogged) {
      engine::Log::Warning("BaseZone: the zone has no ID, so its progress is not saved", this);
      _blankIdLogged = true;
    }
    return;
  }
  myData.currentCost = _currentCollectedZoneCost;
  myData.IsPurchased = _isZoneCompleted;
  auto& zones = record->zoneSaveDataList;
  auto slot = std::find_if(zones.begin(), zones.end(), [&](const auto& z) { return z.ID == myData.ID; });
  if (slot == zones.end()) {
    // Reusing the slot of the former ID renames that entry in place instead of leaving it beside a
    // second one for the same zone.
    slot = std::find_if(zones.begin(), zones.end(), [&](const auto& z) { return z.ID == myData.OldID; });
  }
  if (slot != zones.end()) {
    *slot = myData;
  } else {
    zones.push_back(myData);
  }
  ZoneProgress::Save();
}

}  // namespace KelvorCore::GenericSystems
