/*
 * Turns four named requests into vendor presets and sends them through one gate, Give, whose latch
 * closes on an accepted request and reopens through a delayed AllowNext.
 */
#include "game/services/HapticManager.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/ActiveSaveData.h"
#include "sdk/Sdk.h"
#include "sdk/haptics/Haptics.h"

namespace KelvorCore::Scripts {

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void HapticManager::RegisterType(engine::ComponentType<HapticManager>& type) { type.Describe("HapticManager"); }

void HapticManager::GiveSuccessHaptic() { Give(sdk::HapticPreset::Success); }
void HapticManager::GiveFailureHaptic() { Give(sdk::HapticPreset::Failure); }
void HapticManager::GiveSoftHaptic() { Give(sdk::HapticPreset::SoftImpact); }
void HapticManager::GiveMediumHaptic() { Give(sdk::HapticPreset::MediumImpact); }

void HapticManager::SetButtonStatusOnInitialize(const ActiveSaveData& saveData) { _isDisable = saveData.hapticDisabled; }

void HapticManager::Give(sdk::HapticPreset preset) {
  // A request refused here leaves the latch alone. An accepted one at 0.0 s blocks one at 0.3 s,
  // and uses up the interval even when no vendor is present.
  if (_isDisable || !_canGive) return;
  _canGive = false;
  Invoke(&HapticManager::AllowNext, kMinInterval);
  if (sdk::Sdk* vendor = sdk::Sdk::Current()) vendor->haptics().Play(preset);
}

}  // namespace KelvorCore::Scripts
