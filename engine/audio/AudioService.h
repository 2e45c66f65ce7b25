#pragma once
// Sound for the running engine: the named clips, the output backend (silent until the app asks
// for OpenAL) and the playback clock of every playing source. Created on first use.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioSource;

class AudioService final : public EngineService {
 public:
  AudioService();
  ~AudioService() override;

  // Moves every playing voice on by the frame's unscaled time; voices that reached their end
  // stop (isPlaying turns false).
  void OnFrameStart() override;
  // Sends volumes, pitches and loop flags changed during the frame to the backend.
  void OnFrameEnd() override;

  // Opens the default OpenAL output. On failure (no device) logs a warning, stays silent and
  // returns false; the game runs the same either way.
  bool UseOpenAL();
  // Replaces the backend; every playing source is stopped first.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // Transient reference.
  AudioBackend& backend() { return *_backend; }

  // Adds a clip under its name, owned by the service. A name already taken is an error: logged,
  // and the clip is not added (empty Ref).
  Ref<AudioClip> AddClip(std::unique_ptr<AudioClip> clip);
  // Empty when no clip has that name.
  Ref<AudioClip> FindClip(std::string_view name) const;
  std::vector<std::string> clipNames() const;

  struct LoadReport {
    size_t loaded = 0;
    std::vector<std::string> errors;  // one per file that could not be loaded
  };
  // Synthesizes a clip from every "*.json" description in `directory` (in file-name order).
  LoadReport LoadClips(const std::string& directory);

  // Called by AudioSource when it starts a voice.
  void Track(AudioSource& source);

 private:
  std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> _clips;
  std::unique_ptr<AudioBackend> _backend;
  std::vector<Ref<AudioSource>> _playing;
  std::vector<Ref<AudioSource>> _advancing;
};

}  // namespace engine
