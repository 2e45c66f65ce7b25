#pragma once
// A sound: mono 16-bit samples at a fixed rate, named so sources and the game can find it. Clips
// are owned by the AudioService; everyone else holds Ref<AudioClip>.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClipDesc.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip final : public Object {
 public:
  static constexpr int kSampleRate = 44100;

  AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate = kSampleRate);

  // Renders a description to samples. Deterministic: the same description gives the same
  // samples (noise comes from a generator of its own, not the game's random numbers).
  static std::unique_ptr<AudioClip> Synthesize(const AudioClipDesc& desc);
  // The same clip, rendered the first time its samples are asked for: a game that loads every
  // effect at start-up pays only for the ones it plays (nothing, when it runs silent).
  static std::unique_ptr<AudioClip> FromDescription(AudioClipDesc desc);

  const std::vector<int16_t>& samples() const;
  int frequency() const { return _sampleRate; }  // samples per second
  int channels() const { return 1; }
  // Seconds.
  float length() const { return static_cast<float>(samples().size()) / static_cast<float>(_sampleRate); }

 private:
  static std::vector<int16_t> Render(const AudioClipDesc& desc);
  mutable std::vector<int16_t> _samples;
  mutable std::unique_ptr<AudioClipDesc> _pending;  // set until the samples are first rendered
  int _sampleRate;
};

}  // namespace engine
