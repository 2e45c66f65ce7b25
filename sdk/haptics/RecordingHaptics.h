#pragma once
// Haptics with no motor: records each preset with the game time it was played at and logs it at
// debug level.
#include <vector>

#include "sdk/haptics/Haptics.h"

namespace sdk {

struct PlayedHaptic {
  HapticPreset preset;
  float time;  // engine::Time::time() when played: scaled seconds since the engine started
  bool operator==(const PlayedHaptic&) const = default;
};

class RecordingHaptics : public Haptics {
 public:
  void Play(HapticPreset preset) override;

  // Transient: invalidated by the next Play.
  const std::vector<PlayedHaptic>& Played() const { return _played; }
  void Clear() { _played.clear(); }
  // Off: presets are only logged (what a long session wants).
  void KeepRecords(bool keep) { _keep = keep; }

 private:
  bool _keep = true;
  std::vector<PlayedHaptic> _played;
};

}  // namespace sdk
