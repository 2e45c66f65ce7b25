#include "sdk/haptics/RecordingHaptics.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace sdk {

void RecordingHaptics::Play(HapticPreset preset) {
  if (_keep) _played.push_back(PlayedHaptic{preset, engine::Time::time()});
  // Composed in place: a haptic plays on every hit of a run, and the line is rarely kept.
  constexpr std::string_view kPrefix = "Haptics: ";
  const std::string_view name = HapticPresetName(preset);
  std::array<char, 48> line{};
  const size_t length = std::min(line.size(), kPrefix.size() + name.size());
  std::copy(kPrefix.begin(), kPrefix.end(), line.begin());
  std::copy_n(name.begin(), length - kPrefix.size(), line.begin() + static_cast<std::ptrdiff_t>(kPrefix.size()));
  engine::Log::Debug(std::string_view(line.data(), length));
}

}  // namespace sdk
