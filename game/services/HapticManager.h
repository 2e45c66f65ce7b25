#pragma once
// Four preset vibrations through the haptics package, at most one every 0.5 seconds (scaled
// time; a vibration asked for sooner is dropped), none while switched off.
#include "engine/core/Behaviour.h"
#include "engine/data/Registration.h"
#include "game/frame/IInitializable.h"

namespace sdk {
enum class HapticPreset;
}

namespace KelvorCore::Scripts {

class ActiveSaveData;

class HapticManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(HapticManager);

  static constexpr float kMinInterval = 0.5f;  // seconds between two vibrations

  void Initialize() override {}

  bool IsDisable() const { return _isDisable; }
  void SetIsDisable(bool disable) { _isDisable = disable; }

  void GiveSuccessHaptic();
  void GiveFailureHaptic();
  void GiveSoftHaptic();
  void GiveMediumHaptic();

  // The switch from the record, for a game without a settings window.
  void SetButtonStatusOnInitialize(const ActiveSaveData& saveData);

 private:
  void Give(sdk::HapticPreset preset);
  void AllowNext() { _canGive = true; }

  bool _isDisable = false;
  bool _canGive = true;
};

}  // namespace KelvorCore::Scripts
