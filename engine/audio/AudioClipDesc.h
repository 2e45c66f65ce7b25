#pragma once
// The JSON description a sound effect is synthesized from, so the game ships sound without
// binary assets:
//   {"name": "SFX_Win", "waveform": "square", "volume": 0.5,
//    "envelope": {"attack": 0.005, "decay": 0.06, "sustain": 0.6, "release": 0.08},
//    "notes": [{"frequency": 523.25, "duration": 0.09}, {"frequency": 659.25, "duration": 0.09}]}
// or, for one note, "frequency" and "duration" at the top level. A frequency is a number of Hz
// or a sweep {"start": 880, "end": 1320} (exponential, so it rises evenly in pitch). For noise the
// frequency is how often a new random value is drawn: high is hiss, low is rumble. Notes play one
// after another, each with the whole envelope; a note may override "duration" and scale
// "volume". The name defaults to the file's stem.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };

struct AudioEnvelope {
  float attack = 0.005f;  // seconds from silence to full level
  float decay = 0.05f;    // seconds from full level down to `sustain`
  float sustain = 0.7f;   // level 0..1 held until the release
  float release = 0.05f;  // seconds to silence at the end of each note
};

struct AudioNote {
  float startFrequency = 440.0f;  // Hz
  float endFrequency = 440.0f;    // Hz
  float duration = 0.1f;          // seconds
  float volume = 1.0f;            // times the clip's volume
};

struct AudioClipDescResult;

struct AudioClipDesc {
  std::string name;
  Waveform waveform = Waveform::Sine;
  float volume = 0.5f;  // peak level 0..1
  AudioEnvelope envelope;
  std::vector<AudioNote> notes;

  // `source` names the text in errors; `defaultName` is used when the JSON has no "name".
  static AudioClipDescResult Parse(std::string_view json, std::string_view source, std::string_view defaultName);

  float duration() const;  // seconds, every note
};

struct AudioClipDescResult {
  std::optional<AudioClipDesc> desc;  // none on error
  std::string error;                  // "<source>: <JSON path>: <problem>"
};

// Longest clip a description may ask for, seconds: effects are short, and a typo must not
// allocate minutes of samples.
inline constexpr float kMaxClipSeconds = 10.0f;

}  // namespace engine
