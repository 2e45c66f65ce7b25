#pragma once
// The three on/off switches of the settings panel, kept in the engine's stored settings as 1 or
// 0. Holds no state of its own. Main thread only.
#include <string_view>

namespace KelvorCore::Scripts {

class PlayerPrefsData {
 public:
  static constexpr std::string_view MusicKey = "KelvorPlayerMusic";
  static constexpr std::string_view SoundKey = "KelvorPlayerSound";
  static constexpr std::string_view HapticKey = "KelvorPlayerHaptic";
  static constexpr bool DefaultDisableMusic = false;
  static constexpr bool DefaultDisableSound = false;
  static constexpr bool DefaultDisableHaptic = false;

  // Reading creates an absent key with its default (in memory; it reaches the disk with the
  // next save of the store). Writing stores the value and saves the store at once.
  bool MusicDisabled() const;
  void SetMusicDisabled(bool value) const;
  bool SoundDisabled() const;
  void SetSoundDisabled(bool value) const;
  bool HapticDisabled() const;
  void SetHapticDisabled(bool value) const;

  // Stores `defaultValue` under `key` when the key is absent.
  void CheckAndCreateKey(std::string_view key, bool defaultValue) const;
  // The stored integer under `key` as a bool; false when absent.
  bool GetSavedValue(std::string_view key) const;
  // Stores `value` under `key` and saves the store at once.
  void Save(std::string_view key, bool value) const;

 private:
  bool Read(std::string_view key, bool defaultValue) const;
};

}  // namespace KelvorCore::Scripts
