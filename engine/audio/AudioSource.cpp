/*
 * Tracks what a source is playing as a list of voices, each with its own clock, and mirrors them
 * to the backend. StartVoice begins a voice and registers the source with AudioService, which then
 * calls Advance and Sync each frame. The clock kept here, not the device, decides when a voice has
 * ended. Property changes are not sent at once: Sync compares them with the last values sent.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

namespace {
// The lower bound keeps the clock moving forward, so a voice that does not loop still ends: at
// pitch 0, a 1 s clip takes 100 s.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 4.0f;
// Frame times are float sums: five 0.02 s frames fall a hair short of 0.1 s. A voice within a
// few samples of its end has ended.
constexpr float kEndTolerance = 1e-4f;

bool SameParams(const VoiceParams& a, const VoiceParams& b) {
  return a.gain == b.gain && a.pitch == b.pitch && a.loop == b.loop;
}
}  // namespace

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string("Audio: ") + what + " on a disabled audio source does nothing", this);
  return false;
}

VoiceParams AudioSource::ParamsFor(const Voice& voice) const {
  VoiceParams p;
  // Only the lower side of volumeScale is limited, so a one-shot can exceed full gain: volume 0.5
  // with scale 3 gives 1.5.
  p.gain = mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, voice.volumeScale);
  p.pitch = std::clamp(pitch, kMinPitch, kMaxPitch);
  p.loop = voice.main && loop;
  return p;
}

void AudioSource::StartVoice(const Ref<AudioClip>& voiceClip, float volumeScale, bool main) {
  AudioService& service = Engine::Instance().GetOrAddService<AudioService>();
  Voice voice;
  voice.clip = voiceClip;
  voice.volumeScale = volumeScale;
  voice.main = main;
  voice.sent = ParamsFor(voice);
  voice.id = service.backend().Start(*voiceClip, voice.sent);
  // The voice is kept even if the backend returned 0 for "not started"; its clock still runs, so
  // isPlaying and time behave the same without sound.
  _voices.push_back(voice);
  service.Track(*this);
}

// The old main voice is stopped before the clip is checked, so Play with no clip silences it.
// One-shots carry on.
void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  auto main = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.main; });
  if (main != _voices.end()) {
    Engine::Instance().GetOrAddService<AudioService>().backend().Stop(main->id);
    _voices.erase(main);
  }
  if (!clip) return;
  StartVoice(clip, 1.0f, true);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShot, float volumeScale) {
  if (!CanPlay("PlayOneShot") || !oneShot) return;
  StartVoice(oneShot, volumeScale, false);
}

void AudioSource::Stop() {
  if (_voices.empty()) return;
  // GetService, unlike GetOrAddService, does not create a service merely to stop voices.
  if (auto* service = Engine::Instance().GetService<AudioService>()) {
    for (const Voice& v : _voices) service->backend().Stop(v.id);
  }
  _voices.clear();
}

float AudioSource::time() const {
  for (const Voice& v : _voices) {
    if (v.main) return v.position;
  }
  return 0.0f;
}

void AudioSource::Advance(float seconds, AudioBackend& backend) {
  const float rate = std::clamp(pitch, kMinPitch, kMaxPitch);
  std::erase_if(_voices, [&](Voice& v) {
    const AudioClip* c = v.clip.get();
    if (c == nullptr) {
      backend.Stop(v.id);
      return true;
    }
    const float length = c->length();
    v.position += seconds * rate;
    // `loop` is read live, so clearing it lets the current pass run to its end. For a 0.5 s clip,
    // position 0.58 wraps to 0.08. A zero length is excluded because fmod by zero gives NaN.
    if (v.main && loop && length > 0.0f) {
      v.position = std::fmod(v.position, length);
      return false;
    }
    if (v.position < length - kEndTolerance) return false;
    // Release rather than Stop: the device may lag this clock, and stopping would cut off the last
    // samples.
    backend.Release(v.id);
    return true;
  });
}

void AudioSource::Sync(AudioBackend& backend) {
  for (Voice& v : _voices) {
    const VoiceParams p = ParamsFor(v);
    if (SameParams(p, v.sent)) continue;
    backend.Update(v.id, p);
    v.sent = p;
  }
}

void AudioSource::DropVoices() { _voices.clear(); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

std::string AudioSource::clipName() const {
  const AudioClip* c = clip.get();
  return c ? c->name() : std::string();
}

// Voices already playing hold their own clip reference, so a new name takes effect at the next
// Play.
void AudioSource::SetClipName(std::string name) {
  if (name.empty()) {
    clip = nullptr;
    return;
  }
  clip = Engine::Instance().GetOrAddService<AudioService>().FindClip(name);
  if (!clip) Log::Warning("AudioSource: no audio clip named '" + name + "'", this);
}

KV_COMPONENT(AudioSource, "AudioSource", KV_PROPERTY(clip, clipName, SetClipName), KV_FIELD(loop), KV_FIELD(pitch),
             KV_FIELD(volume), KV_FIELD(mute), KV_FIELD(playOnAwake))

}  // namespace engine
