#include "sdk/haptics/RecordingHaptics.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sdk {

void RecordingHaptics::Play(HapticPreset preset) {
  if (_keep) _played.push_back(PlayedHaptic{preset, engine::Time::time()});
  engine::Log::Debug("Haptics: " + std::string(HapticPresetName(preset)));
}

}  // namespace sdk
