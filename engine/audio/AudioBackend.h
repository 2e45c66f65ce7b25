#pragma once
// Where sound goes: a device (OpenAL) or nowhere (silent). The AudioService keeps the playback
// clock of every voice itself, so sources behave the same on every backend; a backend only
// mirrors starts, parameter changes and stops.
#include <cstdint>

namespace engine {

class AudioClip;

using VoiceId = uint32_t;  // 0 is "not playing on the device"

struct VoiceParams {
  float gain = 1.0f;   // 0..1, already includes mute
  float pitch = 1.0f;  // playback rate, above 0
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Starts `clip` from its beginning. 0 when the device has no voice left (the sound is then
  // silent but still timed).
  virtual VoiceId Start(const AudioClip& clip, const VoiceParams& params) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  // Cuts the voice off now.
  virtual void Stop(VoiceId voice) = 0;
  // The voice has played to its end: let the device finish it, then reuse it.
  virtual void Release(VoiceId voice) = 0;
  // `clip` is going away: drop whatever the device holds for it.
  virtual void ForgetClip(const AudioClip& clip) = 0;
};

}  // namespace engine
