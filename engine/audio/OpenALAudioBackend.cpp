/*
 * Plays clips by giving each voice an OpenAL source and attaching the clip's shared buffer to it.
 * A source moves between the idle list and a voice: Start takes one, Stop returns it at once, and
 * Release only marks the voice so that a later Start can reclaim it when the sound has run out.
 * Voices stay in starting order, which lets the oldest released one be found first. The device and
 * its context must outlive every source and buffer.
 */
#include "engine/audio/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Mixers handle far more, but a phone game never needs more at once; past this a new sound
// takes the place of one that is already finishing, or stays silent.
constexpr size_t kMaxSources = 32;

void ApplyParams(ALuint source, const VoiceParams& p) {
  alSourcef(source, AL_GAIN, p.gain);
  alSourcef(source, AL_PITCH, p.pitch);
  alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
}
}  // namespace

struct OpenALAudioBackend::Device {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The context is unbound before it is destroyed, and destroyed before its device closes. The
  // null checks cover an Open that failed halfway.
  ~Device() {
    alcMakeContextCurrent(nullptr);
    if (context != nullptr) alcDestroyContext(context);
    if (device != nullptr) alcCloseDevice(device);
  }
};

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::Open() {
  auto device = std::make_unique<Device>();
  device->device = alcOpenDevice(nullptr);
  if (device->device == nullptr) {
    Log::Warning("Audio: no OpenAL output device; sound stays off");
    return nullptr;
  }
  device->context = alcCreateContext(device->device, nullptr);
  if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
    Log::Warning("Audio: cannot create an OpenAL context; sound stays off");
    return nullptr;
  }
  // OpenAL holds an error until it is read, so this clears any leftover that a later check would
  // blame on its own call.
  alGetError();
  return std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(std::move(device)));
}

OpenALAudioBackend::OpenALAudioBackend(std::unique_ptr<Device> device) : _device(std::move(device)) {}

// Sources go before buffers, since OpenAL will not delete a buffer still attached to a source.
// `_device` is destroyed after this body, so the context is still there for these calls.
OpenALAudioBackend::~OpenALAudioBackend() {
  for (const Voice& v : _voices) {
    alSourceStop(v.source);
    _idleSources.push_back(v.source);
  }
  for (ALuint s : _idleSources) alDeleteSources(1, &s);
  for (const auto& [clip, buffer] : _buffers) alDeleteBuffers(1, &buffer);
}

// The pointer is good only until `_voices` next changes. Id 0 finds nothing, because Start does
// not hand it out for a voice.
OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId id) {
  auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == id; });
  return it != _voices.end() ? &*it : nullptr;
}

void OpenALAudioBackend::FreeVoice(size_t index) {
  const ALuint source = _voices[index].source;
  alSourceStop(source);
  // Detaching the buffer leaves the idle source holding no clip, so ForgetClip can delete that
  // buffer.
  alSourcei(source, AL_BUFFER, 0);
  _idleSources.push_back(source);
  _voices.erase(_voices.begin() + static_cast<std::ptrdiff_t>(index));
}

void OpenALAudioBackend::ReclaimFinished() {
  // Walks backwards because FreeVoice erases the entry and shifts the later ones down.
  for (size_t i = _voices.size(); i-- > 0;) {
    // A voice not yet released is kept even if the device has finished it, as its AudioSource
    // still holds the id.
    if (!_voices[i].released) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(_voices[i].source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) FreeVoice(i);
  }
}

// Tries the cheapest way first: reuse a finished source, create one below the limit, then cut off
// a released tail. With 32 unreleased voices it returns false. The source handed out is on neither
// list, so the caller must put it in a voice.
bool OpenALAudioBackend::AcquireSource(ALuint& source) {
  ReclaimFinished();
  if (_idleSources.empty() && _sourceCount < kMaxSources) {
    ALuint fresh = 0;
    alGenSources(1, &fresh);
    if (alGetError() == AL_NO_ERROR) {
      ++_sourceCount;
      _idleSources.push_back(fresh);
    }
  }
  if (_idleSources.empty()) {
    // Take the oldest voice that is only finishing its tail.
    auto it = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.released; });
    if (it == _voices.end()) return false;
    FreeVoice(static_cast<size_t>(it - _voices.begin()));
  }
  source = _idleSources.back();
  _idleSources.pop_back();
  return true;
}

// The first use uploads the samples and later voices share the buffer. A refused upload returns 0
// and is not remembered, so the next Start tries again.
ALuint OpenALAudioBackend::BufferFor(const AudioClip& clip) {
  auto it = _buffers.find(clip.GetInstanceID());
  if (it != _buffers.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = clip.samples();
  alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip.frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    Log::Warning("Audio: OpenAL refused the samples of \"" + clip.name() + "\"");
    return 0;
  }
  _buffers.emplace(clip.GetInstanceID(), buffer);
  return buffer;
}

VoiceId OpenALAudioBackend::Start(const AudioClip& clip, const VoiceParams& params) {
  if (clip.samples().empty()) return 0;
  const ALuint buffer = BufferFor(clip);
  ALuint source = 0;
  // The buffer is tested first, so a refused clip neither takes a source nor cuts off another
  // voice.
  if (buffer == 0 || !AcquireSource(source)) return 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  ApplyParams(source, params);
  alSourcePlay(source);
  // Skips 0 when the counter wraps, since 0 means the voice did not start.
  if (++_nextId == 0) ++_nextId;
  _voices.push_back(Voice{_nextId, source, clip.GetInstanceID(), false});
  return _nextId;
}

void OpenALAudioBackend::Update(VoiceId voice, const VoiceParams& params) {
  if (Voice* v = Find(voice)) ApplyParams(v->source, params);
}

void OpenALAudioBackend::Stop(VoiceId voice) {
  for (size_t i = 0; i < _voices.size(); ++i) {
    if (_voices[i].id == voice) {
      FreeVoice(i);
      return;
    }
  }
}

void OpenALAudioBackend::Release(VoiceId voice) {
  if (Voice* v = Find(voice)) v->released = true;
}

void OpenALAudioBackend::ForgetClip(const AudioClip& clip) {
  // Voices using the clip must be freed first, or OpenAL would refuse to delete the buffer. A
  // later Stop with one of their ids finds nothing and does nothing.
  for (size_t i = _voices.size(); i-- > 0;) {
    if (_voices[i].clipId == clip.GetInstanceID()) FreeVoice(i);
  }
  auto it = _buffers.find(clip.GetInstanceID());
  if (it == _buffers.end()) return;
  alDeleteBuffers(1, &it->second);
  _buffers.erase(it);
}

}  // namespace engine
