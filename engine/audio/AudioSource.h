#pragma once
// Plays clips on an object: one main voice (Play, optionally looping) plus any number of one-shot
// voices laid over it (PlayOneShot). Playback time runs on the unscaled clock, so sounds finish
// while the game is paused; isPlaying turns false once every voice has reached its end. Disabling
// the source stops it; enabling it plays `clip` again when playOnAwake is set.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"

namespace engine {

class AudioService;

class AudioSource final : public Behaviour {
 public:
  KV_COMPONENT_TYPE(AudioSource);

  Ref<AudioClip> clip;
  bool loop = false;
  float pitch = 1.0f;   // playback rate, clamped to 0.01..4 when played
  float volume = 1.0f;  // 0..1
  bool mute = false;    // keeps playing, silently
  bool playOnAwake = true;

  // The clip by its name in the audio service, as data names it; empty for none. An unknown
  // name leaves no clip and logs a warning.
  std::string clipName() const;
  void SetClipName(std::string name);

  // Restarts the main voice with `clip` from its beginning (nothing without a clip). A source
  // whose object is inactive or that is disabled does not play (a warning is logged).
  void Play();
  // Plays `oneShot` once over whatever is playing, at `volumeScale` times the source's volume.
  // The source's pitch, volume and mute apply while it plays; `loop` does not.
  void PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale = 1.0f);
  // Stops the main voice and every one-shot.
  void Stop();
  bool isPlaying() const { return !_voices.empty(); }
  // Seconds into the main voice's clip; 0 when it is not playing.
  float time() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioService;
  struct Voice {
    VoiceId id = 0;
    Ref<AudioClip> clip;
    float position = 0.0f;  // seconds into the clip
    float volumeScale = 1.0f;
    bool main = false;
    VoiceParams sent;
  };
  bool CanPlay(const char* what);
  void StartVoice(const Ref<AudioClip>& voiceClip, float volumeScale, bool main);
  VoiceParams ParamsFor(const Voice& voice) const;
  // Moves every voice on by `seconds` of unscaled time and drops the ones that ended.
  void Advance(float seconds, AudioBackend& backend);
  // Sends changed parameters to the backend.
  void Sync(AudioBackend& backend);
  // The backend is being replaced: the voices it played are gone.
  void DropVoices();

  std::vector<Voice> _voices;
};

}  // namespace engine
