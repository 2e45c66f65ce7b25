/*
 * Attaches empty handlers to the audio manager's three clip-started events, reaching that manager
 * through the object passed in.
 */
#include "game/frame/AudioManagerEventBinding.h"

#include "game/frame/GameManager.h"
#include "game/services/AudioManager.h"

namespace Game::Scripts::Managers {

void AudioManagerEventBinding::Bind(engine::Object& state) {
  // A state that is not a GameManager, or has no audio manager, gets no subscriptions and raises
  // no error.
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  if (gameManager == nullptr) return;
  KelvorCore::Scripts::AudioManager* audio = gameManager->GetAudioManager();
  if (audio == nullptr) return;
  audio->OnSfxAudioClipStarted.Subscribe([](engine::Object&, const KelvorCore::Scripts::EventArgs&) {});
  audio->OnSoundTrackAudioClipStarted.Subscribe([](engine::Object&, const KelvorCore::Scripts::EventArgs&) {});
  audio->OnUIAudioClipStarted.Subscribe([](engine::Object&, const KelvorCore::Scripts::EventArgs&) {});
}

}  // namespace Game::Scripts::Managers
