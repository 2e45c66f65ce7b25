/*
 * Accepts every call without making sound, yet hands out nonzero ids.
 */
#pragma once
#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing: headless runs and tests.
class SilentAudioBackend final : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  // Skips 0 when the counter wraps, as 0 stands for a voice that did not start.
  VoiceId Start(const AudioClip&, const VoiceParams&) override { return ++_next == 0 ? ++_next : _next; }
  void Update(VoiceId, const VoiceParams&) override {}
  void Stop(VoiceId) override {}
  void Release(VoiceId) override {}
  void ForgetClip(const AudioClip&) override {}

 private:
  VoiceId _next = 0;
};

}  // namespace engine
