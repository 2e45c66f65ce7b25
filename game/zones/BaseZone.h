#pragma once
// A floor area that a zone target fills by standing in it: while a registered target stands
// still inside, the zone takes one unit of its cost at a quickening rhythm until the target cost
// is collected; the zone is then completed and built. It shows the remaining cost and a fill,
// keeps its progress in the progress record (loaded when it starts, written when a target
// leaves an unfinished zone and when it completes), and announces nearly everything through
// designer-bound scene events, which is how layouts attach spending, sounds and visuals.
//
// Needs a trigger collider on its object; a target needs a collider (and a Rigidbody on one of
// the two) on the object it registered with.
#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "engine/data/SceneEvent.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/frame/ZoneSaveData.h"
#include "game/zones/ZoneSettingsData.h"

namespace KelvorCore::GenericSystems {

class BaseZone : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(BaseZone);

  Scripts::ZoneSaveData myData;
  int32_t zoneStartCost = 10;
  engine::AssetRef<ZoneSettingsData> zoneSettingsData;
  engine::Ref<engine::render::MeshRenderer> baseMeshRenderer;
  engine::Ref<engine::render::MeshRenderer> radialMeshRenderer;
  engine::Ref<engine::render::TextLabel> countText;

  engine::SceneEvent<> onZoneCompletedEvent;
  engine::SceneEvent<> onTakeOneCostEvent;
  engine::SceneEvent<> onBuildEvent;
  engine::SceneEvent<> onBuildWithoutPurchaseEvent;
  engine::SceneEvent<> onDelayedEnableEvent;
  engine::SceneEvent<> onZoneReset;
  engine::SceneEvent<> onCreatedEvent;
  engine::SceneEvent<> onEnabledEvent;
  engine::SceneEvent<> onDisabledEvent;
  engine::SceneEvent<> onStartedEvent;
  engine::SceneEvent<> onZoneTickEvent;
  engine::SceneEvent<engine::Collider&> onVolumeStayEvent;
  engine::SceneEvent<> onZoneTargetInteractedBeforeCompleteCheckEvent;
  engine::SceneEvent<> onZoneTargetInteractedAfterCompleteCheckEvent;
  engine::SceneEvent<engine::Collider&> onVolumeEnterEvent;
  engine::SceneEvent<> onZoneTargetExitBeforeCompleteCheckEvent;
  engine::SceneEvent<> onZoneTargetExitAfterCompleteCheckEvent;
  engine::SceneEvent<engine::Collider&> onVolumeExitEvent;

  // The name of the shader property both fill meshes use.
  static constexpr std::string_view FillAmountShaderPropertyKey = engine::render::Material::kFillAmount;

  Scripts::ZoneSaveData& MyData() { return myData; }
  // The zone's own trigger volume, found at creation. Transient.
  engine::Collider* ZoneCollider() const { return _zoneCollider.get(); }
  // The two renderers' materials as they were at creation.
  const engine::render::Material& InitalPureMeshMaterial() const { return _initalPureMeshMaterial; }
  const engine::render::Material& InitalRadialMeshMaterial() const { return _initalRadialMeshMaterial; }

  bool IsZoneRewarded() const { return _isZoneRewarded; }
  bool IsZoneCompleted() const { return _isZoneCompleted; }
  bool IsInteractionCheckEnabled() const { return _isInteractionCheckEnabled; }
  bool IsDelayedEnableTriggered() const { return _isDelayedEnableTriggered; }
  float CurrentZoneTickDelayTime() const { return _currentZoneTickDelayTime; }
  bool CanCostMultiply() const { return _canCostMultiply; }
  float TimeMultiplier() const { return _timeMultiplier; }
  float CurrentMoneySpendTimer() const { return _currentMoneySpendTimer; }
  bool CanTimeMultiplierIncreaseOverTime() const { return _canTimeMultiplierIncreaseOverTime; }
  int32_t CurrentCollectedZoneCost() const { return _currentCollectedZoneCost; }
  bool CanInteract() const { return _canInteract; }

  // The settings' timings (their defaults without a settings asset).
  float SpendMoneyTimeThreshold() const { return _settings.spendMoneyTimeThreshold; }
  float DelayZoneTickDuration() const { return _settings.delayZoneTickDuration; }
  float DirectOpenDelayDuration() const { return _settings.directOpenDelayDuration; }
  float DelayedEnableDuration() const { return _settings.delayedEnableDuration; }
  engine::render::MeshRenderer* BaseMeshRenderer() const { return baseMeshRenderer.get(); }
  engine::render::MeshRenderer* RadialMeshRenderer() const { return radialMeshRenderer.get(); }
  engine::render::TextLabel* CountText() const { return countText.get(); }

  // Overridable steps, in the order layouts know them.
  virtual void DelayedEnable();
  virtual void ResetZone();
  virtual void OnZoneTargetEnter(engine::Collider& collider);
  virtual void OnZoneTargetStay(engine::Collider& collider);
  virtual void OnZoneTargetExit(engine::Collider& collider);
  virtual void OnTargetInteractedBeforeCompleteCheck();
  virtual void OnTargetInteractedAfterCompleteCheck();
  virtual void ZoneTick();
  virtual void OnZoneCompleted();
  virtual void OnTargetExitBeforeCompleteCheck();
  virtual void OnTargetExitAfterCompleteCheck();
  virtual void Build();
  virtual void BuildWithoutPurchase();
  // Collects the rest of the cost, completes the zone and writes its record.
  virtual void CompleteZone(bool saveAfter);
  virtual void ResetCost();
  virtual void UpdateCostWithLevel();
  virtual void TakeOneCost();
  virtual void WriteCountText();

  void CheckBuild();
  // Switches the trigger volume off, and on again after `seconds` (at once for 0 or less), so
  // that what stands inside enters again.
  void DisableCollidersForAWhile(float seconds);
  void SetRewardedStatus(bool rewarded) { _isZoneRewarded = rewarded; }
  void SetZoneCompleteStatus(bool completed) { _isZoneCompleted = completed; }
  void EnableCostMultiply() { _canCostMultiply = true; }
  void DisableCostMultiply() { _canCostMultiply = false; }
  void SetTimeMultiplier(float multiplier) { _timeMultiplier = multiplier; }
  void SetIncreaseTimeMultiplierOverTimeStatus(bool status) { _canTimeMultiplierIncreaseOverTime = status; }
  int32_t GetRemainingCost() const;
  int32_t GetCurrentCost() const { return _currentCollectedZoneCost; }
  // The override when above 0, else zoneStartCost.
  int32_t GetTargetCost() const;
  int32_t ZoneTargetCost() const { return GetTargetCost(); }
  // 0 or less returns the target to zoneStartCost.
  void ChangeZoneTargetCost(int32_t cost);
  // Entering targets are ignored for 0.2 s from now.
  void SetInteractionCheck();
  void EnableInteractionCheck() { _isInteractionCheckEnabled = true; }
  void DisableInteractionCheck() { _isInteractionCheckEnabled = false; }
  // Whether the collider's object is a registered zone target, and its instance id.
  bool CheckZoneTarget(const engine::Collider& collider, int32_t& instanceID) const;
  // Collected / target cost.
  float GetPercent() const;
  void SetRadialMesh(float amount);
  void SetPureMesh(float amount);
  // Moves the radial fill toward the percent by at most one physics step's length.
  void UpdateMeshRenderers();
  // Copies the saved progress of this zone (or of its former ID) into myData; false without a
  // record or an entry.
  bool GetSaveData();
  bool GetSaveDataPublic() { return GetSaveData(); }
  // The collected amount and completion from myData.
  void SetDataToScript();
  // Writes this zone's entry into the progress record and the record to the file; nothing
  // without a record or with a blank ID.
  void Save();
  void SavePublic() { Save(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Routine ReenableColliderAfter(float seconds);
  engine::render::Material* RadialMaterial() const;
  engine::render::Material* PureMaterial() const;

  ZoneSettingsData _settings;
  engine::Ref<engine::Collider> _zoneCollider;
  engine::render::Material _initalPureMeshMaterial;
  engine::render::Material _initalRadialMeshMaterial;
  bool _isZoneRewarded = false;
  bool _isZoneCompleted = false;
  bool _isInteractionCheckEnabled = false;
  bool _isDelayedEnableTriggered = false;
  float _currentZoneTickDelayTime = 0.0f;
  bool _canCostMultiply = false;
  float _timeMultiplier = 1.0f;
  float _currentMoneySpendTimer = 0.0f;
  bool _canTimeMultiplierIncreaseOverTime = true;
  int32_t _currentCollectedZoneCost = 0;
  bool _canInteract = false;
  int32_t _overrideZoneTargetCostValue = 0;
  bool _blankIdLogged = false;
};

}  // namespace KelvorCore::GenericSystems
