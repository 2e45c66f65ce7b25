/*
 * Maps gameplay events to a haptic and a named sound, or to a sound alone for winning and losing.
 * Paired events go through Preset, which calls PlayHaptic and then PlaySfx. Both look up their
 * manager on each call and do nothing when it is absent, so either half works without the other.
 */
#include "game/runner/PlayFx.h"

#include <string>

#include "engine/core/Errors.h"
#include "game/frame/Singleton.h"
#include "game/services/AudioManager.h"
#include "game/services/HapticManager.h"

namespace Game::Scripts::InGame {

using KelvorCore::Scripts::AudioManager;
using KelvorCore::Scripts::HapticManager;
using KelvorCore::Scripts::Singleton;

namespace {

// The haptic comes first, so an exception from PlayHaptic also prevents the sound.
void Preset(HapticType haptic, std::string_view sfx, bool changePitch) {
  PlayFx::PlayHaptic(haptic);
  PlayFx::PlaySfx(sfx, changePitch);
}

}  // namespace

void PlayFx::DoorInteraction() { Preset(HapticType::Soft, "SFX_DoorInteraction", false); }
void PlayFx::CollectDoorPositive() { Preset(HapticType::Success, "SFX_PositiveCollect", false); }
void PlayFx::CollectDoorNegative() { Preset(HapticType::Fail, "SFX_NegativeCollect", false); }
void PlayFx::CollectStack() { Preset(HapticType::Success, "SFX_CollectCube", true); }
void PlayFx::CollectStackNegative() { Preset(HapticType::Fail, "SFX_CollectCubeNegative", true); }
void PlayFx::CrashObstacle() { Preset(HapticType::Fail, "SFX_CrashedObstacle", true); }
void PlayFx::LevelUp() { Preset(HapticType::Success, "SFX_Upgrade", false); }
void PlayFx::OperatePositive() { Preset(HapticType::Success, "SFX_PositiveCollect", false); }
void PlayFx::OperateNegative() { Preset(HapticType::Fail, "SFX_NegativeCollect", false); }
void PlayFx::OpenPin() { Preset(HapticType::Success, "SFX_OpenPin", false); }
void PlayFx::PlayerDeathWallHit() { Preset(HapticType::Fail, "SFX_PlayerDeathWallHit", false); }
void PlayFx::PlayerDeathGroundHit() { Preset(HapticType::Fail, "SFX_PlayerDeathGroundHit", false); }
void PlayFx::Win() { PlaySfx("SFX_Win", false); }
void PlayFx::Lose() { PlaySfx("SFX_Lose", false); }

void PlayFx::PlayHaptic(HapticType hapticType) {
  HapticManager* haptic = Singleton::Get<HapticManager>();
  if (haptic == nullptr) return;
  switch (hapticType) {
    case HapticType::Success:
      haptic->GiveSuccessHaptic();
      return;
    case HapticType::Fail:
      haptic->GiveFailureHaptic();
      return;
    case HapticType::Soft:
      haptic->GiveSoftHaptic();
      return;
  }
  // Reached only by a value outside the handled cases, such as a number cast to HapticType.
  // Without a haptic manager such a value passes silently, because the null check returns first.
  throw engine::ArgumentOutOfRangeException("hapticType: " + std::to_string(static_cast<int>(hapticType)));
}

void PlayFx::PlaySfx(std::string_view sfxName, bool changePitch) {
  // An empty or whitespace-only name means no sound and returns before the manager is looked up.
  if (sfxName.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) return;
  if (AudioManager* audio = Singleton::Get<AudioManager>()) audio->PlaySfxAudio(sfxName, changePitch);
}

}  // namespace Game::Scripts::InGame
