#pragma once
// The haptics package: a few preset vibrations. Main thread only.
#include <string_view>

namespace sdk {

enum class HapticPreset { Success, Failure, SoftImpact, MediumImpact };

// "success", "failure", "soft impact", "medium impact".
std::string_view HapticPresetName(HapticPreset preset);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticPreset preset) = 0;
};

}  // namespace sdk
