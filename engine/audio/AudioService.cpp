/*
 * Keeps the loaded clips by name, holds the output backend, and drives the sources that have live
 * voices. A source enters the playing list through Track when it starts a voice. The frame start
 * advances its clock and drops it once no voice is left; the frame end passes on parameters that
 * changed in between. Swapping the backend first empties those sources, because a voice id means
 * something only to the backend that issued it.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/audio/OpenALAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/FileIO.h"

namespace engine {

AudioService::AudioService() : _backend(std::make_unique<SilentAudioBackend>()) {}

AudioService::~AudioService() {
  // The device goes first: it may hold buffers made from the clips.
  _backend.reset();
}

void AudioService::OnFrameStart() {
  const float seconds = Time::unscaledDeltaTime();
  // A copy, as a source may stop or start others while it advances; kept between frames so the
  // copy reuses its storage.
  _advancing.assign(_playing.begin(), _playing.end());
  for (const auto& ref : _advancing) {
    if (AudioSource* s = ref.get()) s->Advance(seconds, *_backend);
  }
  // Pruning waits until the whole copy has advanced. A source tracked during that loop is in this
  // list but not in the copy, so its first advance comes next frame.
  std::erase_if(_playing, [](const Ref<AudioSource>& s) { return !s || !s->isPlaying(); });
}

void AudioService::OnFrameEnd() {
  for (const auto& ref : _playing) {
    if (AudioSource* s = ref.get()) s->Sync(*_backend);
  }
}

// A source is listed once however many voices it starts; a second entry would advance its clock
// twice a frame.
void AudioService::Track(AudioSource& source) {
  for (const auto& s : _playing) {
    if (s == &source) return;
  }
  _playing.emplace_back(source);
}

bool AudioService::UseOpenAL() {
  auto device = OpenALAudioBackend::Open();
  if (!device) return false;
  SetBackend(std::move(device));
  return true;
}

void AudioService::SetBackend(std::unique_ptr<AudioBackend> backend) {
  // Voices must be stopped while the old backend still exists. Ids kept past the swap could match
  // unrelated voices, since both backends here count up from 1.
  for (const auto& ref : _playing) {
    if (AudioSource* s = ref.get()) {
      for (const auto& v : s->_voices) _backend->Stop(v.id);
      s->DropVoices();
    }
  }
  _playing.clear();
  _backend = std::move(backend);
}

Ref<AudioClip> AudioService::AddClip(std::unique_ptr<AudioClip> clip) {
  if (!clip) return {};
  if (_clips.contains(clip->name())) {
    Log::Error("Audio: a clip named \"" + clip->name() + "\" is already loaded");
    return {};
  }
  // Both the Ref and the name are taken before the move empties `clip`. The Ref stays good because
  // only the owner changes, not the object's address.
  Ref<AudioClip> ref(*clip);
  std::string name = clip->name();
  _clips.emplace(std::move(name), std::move(clip));
  return ref;
}

Ref<AudioClip> AudioService::FindClip(std::string_view name) const {
  auto it = _clips.find(name);
  return it != _clips.end() ? Ref<AudioClip>(*it->second) : Ref<AudioClip>();
}

std::vector<std::string> AudioService::clipNames() const {
  std::vector<std::string> names;
  for (const auto& [name, clip] : _clips) names.push_back(name);
  return names;
}

AudioService::LoadReport AudioService::LoadClips(const std::string& directory) {
  namespace fs = std::filesystem;
  LoadReport report;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  }
  if (ec) {
    report.errors.push_back(directory + ": " + ec.message());
    return report;
  }
  // Directory order is unspecified, so sorting decides which duplicate wins: if a.json and b.json
  // both name "SFX_Win", a.json's clip is kept.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    // A clip is a short description of tones and envelopes, not samples.
    const ReadResult read = ReadFile(file, {256 * 1024, directory});
    if (!read.ok()) {
      report.errors.push_back(read.error);
      continue;
    }
    auto parsed = AudioClipDesc::Parse(*read.bytes, file.string(), file.stem().string());
    if (!parsed.desc) {
      report.errors.push_back(parsed.error);
      continue;
    }
    // AddClip would refuse the name as well, but checking here puts the file in the report and
    // avoids synthesizing samples for nothing.
    if (_clips.contains(parsed.desc->name)) {
      report.errors.push_back(file.string() + ": /name: a clip named \"" + parsed.desc->name + "\" is already loaded");
      continue;
    }
    AddClip(AudioClip::FromDescription(std::move(*parsed.desc)));
    ++report.loaded;
  }
  for (const std::string& e : report.errors) Log::Error("Audio: " + e);
  return report;
}

}  // namespace engine
