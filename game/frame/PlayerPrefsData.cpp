/*
 * Each switch pairs a key with a default and goes through the same two helpers: Read, which makes
 * sure the key exists before fetching it, and Save, which writes through to storage.
 */
#include "game/frame/PlayerPrefsData.h"

#include "engine/storage/Prefs.h"

namespace KelvorCore::Scripts {

bool PlayerPrefsData::MusicDisabled() const { return Read(MusicKey, DefaultDisableMusic); }
void PlayerPrefsData::SetMusicDisabled(bool value) const { Save(MusicKey, value); }
bool PlayerPrefsData::SoundDisabled() const { return Read(SoundKey, DefaultDisableSound); }
void PlayerPrefsData::SetSoundDisabled(bool value) const { Save(SoundKey, value); }
bool PlayerPrefsData::HapticDisabled() const { return Read(HapticKey, DefaultDisableHaptic); }
void PlayerPrefsData::SetHapticDisabled(bool value) const { Save(HapticKey, value); }

void PlayerPrefsData::CheckAndCreateKey(std::string_view key, bool defaultValue) const {
  engine::Prefs& prefs = engine::Prefs::Default();
  // An existing value is never overwritten, so changing a default constant has no effect on a
  // player whose store already holds the key.
  if (!prefs.HasKey(key)) prefs.SetInt(key, defaultValue ? 1 : 0);
}

// Any stored number other than 0 counts as true, not just the 1 that Save writes.
bool PlayerPrefsData::GetSavedValue(std::string_view key) const { return engine::Prefs::Default().GetInt(key, 0) != 0; }

void PlayerPrefsData::Save(std::string_view key, bool value) const {
  engine::Prefs& prefs = engine::Prefs::Default();
  prefs.SetInt(key, value ? 1 : 0);
  prefs.Save();
}

bool PlayerPrefsData::Read(std::string_view key, bool defaultValue) const {
  CheckAndCreateKey(key, defaultValue);
  return GetSavedValue(key);
}

}  // namespace KelvorCore::Scripts
