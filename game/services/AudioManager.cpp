/*
 * Turns the designer lists into three maps keyed by clip name and plays from them on the matching
 * sources. Initialize has to run before the play calls, because a name looked up in an unfilled
 * map throws. The play calls are gated by one flag, _disableAudio, which both the sound switch and
 * the ad callbacks write. The looping channel works differently: each request resets a timer that
 * a coroutine counts up, and the coroutine mutes the source once requests stop.
 */
#include "game/services/AudioManager.h"

#include <filesystem>

#include "engine/audio/AudioClipDesc.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/RandomExtension.h"
#include "game/monetization/AdsManager.h"

namespace KelvorCore::Scripts {
namespace {

// The clip a description file makes, shared with whoever made it first.
engine::Ref<engine::AudioClip> ClipFrom(const engine::AssetRef<engine::AudioClip>& asset, engine::Object* context) {
  // Each failure in this function ends in an empty Ref, which AddClips skips, so one unreadable
  // entry does not keep the rest of the list from loading.
  if (asset.empty() || asset.database() == nullptr) {
    engine::Log::Error("AudioManager: an empty clip entry is left out", context);
    return {};
  }
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) {
    engine::Log::Error("AudioManager: " + text.ErrorText(), context);
    return {};
  }
  // "audio/SFX_Win.json" gives the stem "SFX_Win". It goes to the parser with the text; from there
  // on the clip is known by the name in the parsed description.
  const std::string stem = std::filesystem::path(asset.path()).stem().string();
  engine::AudioClipDescResult parsed = engine::AudioClipDesc::Parse(text.value(), asset.path(), stem);
  if (!parsed.desc) {
    engine::Log::Error("AudioManager: " + parsed.error, context);
    return {};
  }
  auto& audio = engine::Engine::Instance().GetOrAddService<engine::AudioService>();
  // The name alone decides: a description with different content but a name already in the audio
  // service gets the existing clip.
  if (engine::Ref<engine::AudioClip> existing = audio.FindClip(parsed.desc->name)) return existing;
  return audio.AddClip(engine::AudioClip::Synthesize(*parsed.desc));
}

}  // namespace

KV_COMPONENT(AudioManager, "AudioManager", KV_FIELD(sFXClipList), KV_FIELD(soundTrackClipList), KV_FIELD(uiClipList),
             KV_FIELD(sfxAudioSource), KV_FIELD(soundTrackAudioSource), KV_FIELD(uiAudioSource),
             KV_FIELD(continuousAudioSourceSample))

void AudioManager::Initialize() {
  if (_isInitialized) return;
  // Set before the lists are read, so a second call returns above even if the first one ended in
  // an exception.
  _isInitialized = true;
  ListenToAds();
  AddClips(sFXClipList, "sFXClipList", SfxClipNameAudioDict);
  AddClips(soundTrackClipList, "soundTrackClipList", SoundTrackClipNameAudioDict);
  AddClips(uiClipList, "uiClipList", UIClipNameAudioDict);
}

void AudioManager::AddClips(const std::vector<engine::AssetRef<engine::AudioClip>>& list, const char* listName,
                            ClipMap& map) {
  for (const engine::AssetRef<engine::AudioClip>& asset : list) {
    engine::Ref<engine::AudioClip> clip = ClipFrom(asset, this);
    if (!clip) continue;
    // try_emplace leaves an existing entry alone and reports false, which is how a duplicate
    // shows. Each list fills its own map, so the same name may appear in two different lists.
    if (!map.try_emplace(clip->name(), clip).second) {
      throw engine::ArgumentException("AudioManager: two clips named \"" + clip->name() + "\" in " + listName);
    }
  }
}

const engine::Ref<engine::AudioClip>& AudioManager::Require(const ClipMap& map, std::string_view name) const {
  // The map's transparent comparator lets a string_view be looked up without building a
  // std::string.
  auto it = map.find(name);
  if (it == map.end()) {
    throw engine::ArgumentException("Given audio clip name doesn't exist in Audio Manager (Parameter '" +
                                    std::string(name) + "')");
  }
  return it->second;
}

engine::Ref<engine::AudioClip> AudioManager::FindSfxClip(std::string_view name) const {
  auto it = SfxClipNameAudioDict.find(name);
  return it == SfxClipNameAudioDict.end() ? engine::Ref<engine::AudioClip>() : it->second;
}

void AudioManager::PlaySfxAudio(std::string_view sfxClipName, bool changePitch) {
  if (_disableAudio) return;
  OnSfxAudioClipStarted.Raise(*this, EventArgs::Empty);
  // The name is checked before the source, so an unknown name throws even when no source is
  // assigned.
  const engine::Ref<engine::AudioClip>& clip = Require(SfxClipNameAudioDict, sfxClipName);
  engine::AudioSource* source = sfxAudioSource.get();
  if (source == nullptr) return;
  // The pitch is written on each call because it stays on the source; otherwise a plain effect
  // would inherit the last random pitch.
  source->pitch = changePitch ? RandomExtension::KvGetRandomFloat(0.95f, 1.05f) : 1.0f;
  source->PlayOneShot(clip);
}

void AudioManager::PlaySoundTrackAudio(std::string_view soundTrackClipName) {
  if (_disableAudio) return;
  OnSoundTrackAudioClipStarted.Raise(*this, EventArgs::Empty);
  const engine::Ref<engine::AudioClip>& clip = Require(SoundTrackClipNameAudioDict, soundTrackClipName);
  engine::AudioSource* source = soundTrackAudioSource.get();
  if (source == nullptr) return;
  source->clip = clip;
  source->Play();
}

void AudioManager::StopSoundTrackAudio() {
  if (auto* source = soundTrackAudioSource.get()) source->Stop();
}

void AudioManager::PlayUIAudio(std::string_view uiClipName) {
  if (_disableAudio) return;
  OnUIAudioClipStarted.Raise(*this, EventArgs::Empty);
  const engine::Ref<engine::AudioClip>& clip = Require(UIClipNameAudioDict, uiClipName);
  if (auto* source = uiAudioSource.get()) source->PlayOneShot(clip);
}

void AudioManager::PlayContinuousSound() {
  if (_disableAudio) return;
  engine::AudioSource* source = continuousAudioSourceSample.get();
  if (source == nullptr) return;
  // Starting only when idle lets repeated calls extend the loop without restarting it from the
  // beginning.
  if (!source->isPlaying()) source->Play();
  _countinuousTimer = 0.0f;
  source->mute = false;
  // One routine serves all overlapping requests; a second would add its own delta time to the
  // shared timer and cut the sound short.
  if (!_keepAliveRunning) StartCoroutine(KeepContinuousSoundAlive());
}

void AudioManager::StopContinuousSound() {
  // Muted, not stopped, so the loop runs on silently and the next request only has to unmute it.
  if (auto* source = continuousAudioSourceSample.get()) source->mute = true;
}

engine::Routine AudioManager::KeepContinuousSoundAlive() {
  _keepAliveRunning = true;
  while (true) {
    co_await engine::WaitForEndOfFrame();
    _countinuousTimer += engine::Time::deltaTime();
    // At 0.0625 s a frame with no further request, the timer reads 0.1875 after three frames and
    // 0.25 after the fourth, which ends the loop.
    if (_countinuousTimer >= kContinuousKeepAlive) break;
  }
  StopContinuousSound();
  _keepAliveRunning = false;
}

void AudioManager::OnDisable() {
  for (auto& undo : _adSubscriptions) undo();
  // An empty list is also what allows ListenToAds to subscribe again.
  _adSubscriptions.clear();
  if (!_keepAliveRunning) return;
  // If the flag stayed true, a later PlayContinuousSound would start no new routine, and nothing
  // would time the loop out.
  _keepAliveRunning = false;
  StopContinuousSound();
}

void AudioManager::AssignLoopingClipToSource(engine::AudioSource& source, std::string_view clipKey) {
  auto it = SfxClipNameAudioDict.find(clipKey);
  if (it == SfxClipNameAudioDict.end()) {
    throw engine::KeyNotFoundException("AudioManager: no effect clip named \"" + std::string(clipKey) + "\"");
  }
  source.clip = it->second;
  source.mute = true;
  source.loop = true;
}

void AudioManager::SetDisableAudio(bool disable) {
  _disableAudio = disable;
  StopAndPlayAllAudioSources(disable);
}

void AudioManager::StopAndPlayAllAudioSources(bool isTrue) {
  engine::AudioSource* loop = continuousAudioSourceSample.get();
  if (isTrue) {
    for (auto* source : {soundTrackAudioSource.get(), sfxAudioSource.get(), uiAudioSource.get()}) {
      if (source != nullptr) source->Stop();
    }
    if (loop != nullptr) {
      loop->mute = true;
      loop->Stop();
    }
    return;
  }
  // Nothing restarts: the next sound asked for plays.
  if (loop != nullptr) {
    // The loop stays muted until PlayContinuousSound unmutes it.
    loop->mute = true;
    loop->loop = true;
  }
}

void AudioManager::ListenToAds() {
  // Both Initialize and Start come here; a filled list means the callbacks are already in place,
  // so no handler is attached twice.
  if (!_adSubscriptions.empty()) return;
  auto* ads = Game::GenericSystems::MonetizationSystems::AdsManager::Instance();
  if (ads == nullptr) return;
  const engine::Ref<AudioManager> self(this);
  auto listen = [&](engine::Event<>& event, void (AudioManager::*handler)()) {
    const engine::Subscription s = event.Subscribe([self, handler] {
      if (AudioManager* audio = self.get()) (audio->*handler)();
    });
    // The event is a member of the ads manager and is captured by reference, so the undo step
    // touches it only while the Ref shows that the ads manager still exists.
    _adSubscriptions.push_back([ref = engine::Ref<Game::GenericSystems::MonetizationSystems::AdsManager>(ads), &event, s] {
      if (ref) event.Unsubscribe(s);
    });
  };
  listen(ads->InterOpenedAction, &AudioManager::OnAdStart);
  listen(ads->RewardedOpenedAction, &AudioManager::OnAdStart);
  listen(ads->InterClosedAction, &AudioManager::OnAdEnd);
  listen(ads->RewardedClosedAction, &AudioManager::OnAdEnd);
}

// The ads manager may wake after this manager was initialized; by the first frame it is there.
void AudioManager::Start() { ListenToAds(); }

void AudioManager::OnAdStart() {
  _lastStatus = _disableAudio;
  _disableAudio = true;
  StopAndPlayAllAudioSources(true);
  engine::Log::Info("AudioManager: silent while the ad is open");
}

void AudioManager::OnAdEnd() {
  _disableAudio = _lastStatus;
  StopAndPlayAllAudioSources(_disableAudio);
}

}  // namespace KelvorCore::Scripts
