/*
 * Turns a sound description into 16-bit samples, either at once or on first use. Synthesize
 * renders straight away, while FromDescription stores the description and samples() renders it
 * when first asked. Render walks the notes in order with one oscillator phase and one noise
 * generator, shaping each sample by the envelope and the volumes.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Level of the envelope `t` seconds into a note of `duration` seconds.
float EnvelopeAt(const AudioEnvelope& e, float t, float duration) {
  // Neither division can be by zero: with attack or decay at 0 its branch is never taken.
  float level;
  if (t < e.attack) {
    level = t / e.attack;
  } else if (t < e.attack + e.decay) {
    level = 1.0f - (1.0f - e.sustain) * (t - e.attack) / e.decay;
  } else {
    level = e.sustain;
  }
  // Release scales whatever level the other stages give, ending at the note's end. With a 1 s note
  // and 0.2 s release, t = 0.9 gives half the level.
  if (e.release > 0.0f) level *= Mathf::Clamp01((duration - t) / e.release);
  return level;
}

// xorshift32: small, fast and the same on every platform.
struct NoiseSource {
  // Must not be 0, since xorshift would then yield 0 forever.
  uint32_t state = 0x9E3779B9u;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int sampleRate)
    : Object(std::move(name)), _samples(std::move(samples)), _sampleRate(sampleRate) {}

std::unique_ptr<AudioClip> AudioClip::Synthesize(const AudioClipDesc& desc) {
  return std::make_unique<AudioClip>(desc.name, Render(desc));
}

std::unique_ptr<AudioClip> AudioClip::FromDescription(AudioClipDesc desc) {
  // The name is copied here, before the next line moves the description away.
  auto clip = std::make_unique<AudioClip>(desc.name, std::vector<int16_t>{});
  clip->_pending = std::make_unique<AudioClipDesc>(std::move(desc));
  return clip;
}

const std::vector<int16_t>& AudioClip::samples() const {
  // length() also comes through here, so asking for the length renders the clip too.
  if (_pending) {
    _samples = Render(*_pending);
    _pending.reset();
  }
  return _samples;
}

std::vector<int16_t> AudioClip::Render(const AudioClipDesc& desc) {
  std::vector<int16_t> samples;
  // Each note's sample count is rounded on its own, so one spare sample per note covers the
  // rounding up.
  samples.reserve(static_cast<size_t>(desc.duration() * kSampleRate) + desc.notes.size());
  NoiseSource noise;
  float held = noise.Next();
  double phase = 0.0;  // carried across notes so a legato run does not click
  for (const AudioNote& note : desc.notes) {
    const auto count = static_cast<size_t>(std::lround(note.duration * kSampleRate));
    // Needs a start frequency above 0; the JSON parser accepts none below 1.
    const double ratio = static_cast<double>(note.endFrequency) / note.startFrequency;
    for (size_t i = 0; i < count; ++i) {
      const float t = static_cast<float>(i) / kSampleRate;
      const double progress = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
      // The glide is even in pitch, not in hertz: from 200 to 800 the midpoint is 400.
      const double frequency = note.startFrequency * std::pow(ratio, progress);
      float wave = 0.0f;
      const auto p = static_cast<float>(phase);
      switch (desc.waveform) {
        case Waveform::Sine: wave = std::sin(2.0f * Mathf::PI * p); break;
        case Waveform::Square: wave = p < 0.5f ? 1.0f : -1.0f; break;
        case Waveform::Triangle: wave = 1.0f - 4.0f * std::fabs(p - 0.5f); break;
        case Waveform::Saw: wave = 2.0f * p - 1.0f; break;
        case Waveform::Noise: wave = held; break;
      }
      phase += frequency / kSampleRate;
      if (phase >= 1.0) {
        phase -= std::floor(phase);
        // Noise holds one random value per cycle, so the note's frequency sets how coarse it
        // sounds.
        held = noise.Next();
      }
      const float value = wave * EnvelopeAt(desc.envelope, t, note.duration) * desc.volume * note.volume;
      // Clamped before the cast, as a larger value would not fit in 16 bits.
      samples.push_back(static_cast<int16_t>(std::lround(std::clamp(value, -1.0f, 1.0f) * 32767.0f)));
    }
  }
  return samples;
}

}  // namespace engine
