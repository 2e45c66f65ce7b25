/*
 * Maps a haptic preset to fixed text; the views point at string literals, so they stay valid for
 * the whole run.
 */
#include "sdk/haptics/Haptics.h"

namespace sdk {

std::string_view HapticPresetName(HapticPreset preset) {
  switch (preset) {
    case HapticPreset::Success:
      return "success";
    case HapticPreset::Failure:
      return "failure";
    case HapticPreset::SoftImpact:
      return "soft impact";
    case HapticPreset::MediumImpact:
      return "medium impact";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "unknown";
}

}  // namespace sdk
