#pragma once
// The runner's feedback presets: each game moment (a tray picked up, a door passed, an obstacle
// hit, a win) plays one haptic pattern and then one sound effect through the registered haptic
// and audio managers. A missing manager silences its half of the preset; the game goes on.
#include <cstdint>
#include <string_view>

namespace Game::Scripts::InGame {

enum class HapticType : uint8_t { Success = 0, Fail = 1, Soft = 2 };

class PlayFx {
 public:
  PlayFx() = delete;

  static void DoorInteraction();
  static void CollectDoorPositive();
  static void CollectDoorNegative();
  static void CollectStack();
  static void CollectStackNegative();
  static void CrashObstacle();
  static void LevelUp();
  static void OperatePositive();
  static void OperateNegative();
  static void OpenPin();
  static void PlayerDeathWallHit();
  static void PlayerDeathGroundHit();
  static void Win();
  static void Lose();

  // Throws engine::ArgumentOutOfRangeException (parameter "hapticType") for a value outside the
  // enumeration: that is a programming error, not a missing manager.
  static void PlayHaptic(HapticType hapticType);
  // An empty or all-blank name plays nothing.
  static void PlaySfx(std::string_view sfxName, bool changePitch);
};

}  // namespace Game::Scripts::InGame
