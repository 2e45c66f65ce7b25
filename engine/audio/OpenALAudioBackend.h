#pragma once
// Sound through OpenAL (OpenAL Soft on the desktop, the browser's built-in OpenAL on the web).
// One buffer per clip, made on first use; a pool of sources, one per playing voice.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class OpenALAudioBackend final : public AudioBackend {
 public:
  // Opens the default output device; nullptr (with a warning in the log) when there is none.
  static std::unique_ptr<OpenALAudioBackend> Open();
  ~OpenALAudioBackend() override;
  OpenALAudioBackend(const OpenALAudioBackend&) = delete;
  OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

  const char* name() const override { return "openal"; }
  VoiceId Start(const AudioClip& clip, const VoiceParams& params) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Stop(VoiceId voice) override;
  void Release(VoiceId voice) override;
  void ForgetClip(const AudioClip& clip) override;

  // Voices the device is playing or finishing (released but not yet reclaimed).
  size_t voiceCount() const { return _voices.size(); }

 private:
  struct Device;
  struct Voice {
    VoiceId id;
    uint32_t source;
    int32_t clipId;
    bool released;
  };
  explicit OpenALAudioBackend(std::unique_ptr<Device> device);
  Voice* Find(VoiceId id);
  void ReclaimFinished();
  void FreeVoice(size_t index);
  bool AcquireSource(uint32_t& source);
  uint32_t BufferFor(const AudioClip& clip);

  std::unique_ptr<Device> _device;
  std::unordered_map<int32_t, uint32_t> _buffers;  // clip instance id -> buffer
  std::vector<Voice> _voices;
  std::vector<uint32_t> _idleSources;
  size_t _sourceCount = 0;
  VoiceId _nextId = 0;
};

}  // namespace engine
