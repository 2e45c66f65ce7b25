#pragma once
// Named sound clips on three channels (effects, soundtrack, interface) plus a looping channel
// kept audible by repeated calls. Obeys the sound switch, and goes silent while a full-screen
// advertisement is open. Clips are the sound descriptions the three designer lists name
// ("audio/SFX_Win.json"); each is known by its clip name.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IInitializable.h"

namespace KelvorCore::Scripts {

class AudioManager : public engine::Behaviour, public IInitializable {
 public:
  KV_COMPONENT_TYPE(AudioManager);

  // Seconds the looping channel stays audible after the last PlayContinuousSound().
  static constexpr float kContinuousKeepAlive = 0.2f;

  // Designer lists and channels.
  std::vector<engine::AssetRef<engine::AudioClip>> sFXClipList;
  std::vector<engine::AssetRef<engine::AudioClip>> soundTrackClipList;
  std::vector<engine::AssetRef<engine::AudioClip>> uiClipList;
  engine::Ref<engine::AudioSource> sfxAudioSource;
  engine::Ref<engine::AudioSource> soundTrackAudioSource;
  engine::Ref<engine::AudioSource> uiAudioSource;
  engine::Ref<engine::AudioSource> continuousAudioSourceSample;

  // Makes the clips of the three lists (once). A clip that cannot be read is logged and left
  // out; two clips of one name in one list throw engine::ArgumentException.
  void Initialize() override;

  // Each does nothing while audio is disabled; otherwise raises its channel's clip-started
  // notification, then throws engine::ArgumentException ("Given audio clip name doesn't exist
  // in Audio Manager") for a name the channel does not know, else plays.
  // An effect plays once over the channel, at a pitch from 0.95 to 1.05 when `changePitch`.
  void PlaySfxAudio(std::string_view sfxClipName, bool changePitch);
  // The soundtrack replaces the channel's clip and starts it.
  void PlaySoundTrackAudio(std::string_view soundTrackClipName);
  void StopSoundTrackAudio();
  void PlayUIAudio(std::string_view uiClipName);

  // Keeps the looping channel audible for kContinuousKeepAlive seconds of frame time.
  void PlayContinuousSound();
  void StopContinuousSound();
  // `source` loops the effect clip `clipKey`, muted. Throws engine::KeyNotFoundException for an
  // unknown clip.
  void AssignLoopingClipToSource(engine::AudioSource& source, std::string_view clipKey);
  // The rank pieces of the bonus ask for it; it plays nothing.
  void PlayBonusCashStackSound() {}

  bool DisableAudio() const { return _disableAudio; }
  // Also stops (true) or quiets the loop of (false) every channel.
  void SetDisableAudio(bool disable);
  void StopAndPlayAllAudioSources(bool isTrue);

  // A full-screen advertisement opened / closed: silence, then the switch as it was.
  void OnAdStart();
  void OnAdEnd();

  // The clip of that name on each channel, or empty. Transient.
  engine::Ref<engine::AudioClip> FindSfxClip(std::string_view name) const;

  EventHandler<> OnSfxAudioClipStarted;
  EventHandler<> OnSoundTrackAudioClipStarted;
  EventHandler<> OnUIAudioClipStarted;

 protected:
  void Start() override;
  // Deactivation stops the keep-alive routine before it could mute the loop and clear its flag,
  // and drops the ads manager's callbacks.
  void OnDisable() override;

 private:
  using ClipMap = std::map<std::string, engine::Ref<engine::AudioClip>, std::less<>>;
  // Silence during the ads manager's full-screen ads; once, when there is an ads manager.
  void ListenToAds();
  void AddClips(const std::vector<engine::AssetRef<engine::AudioClip>>& list, const char* listName, ClipMap& map);
  const engine::Ref<engine::AudioClip>& Require(const ClipMap& map, std::string_view name) const;
  engine::Routine KeepContinuousSoundAlive();

  ClipMap SfxClipNameAudioDict;
  ClipMap SoundTrackClipNameAudioDict;
  ClipMap UIClipNameAudioDict;
  bool _disableAudio = false;
  bool _lastStatus = false;
  // The ads manager's four full-screen callbacks, dropped when this is disabled.
  std::vector<std::function<void()>> _adSubscriptions;
  float _countinuousTimer = 0.0f;
  bool _keepAliveRunning = false;
  bool _isInitialized = false;
};

}  // namespace KelvorCore::Scripts
