/*
 * Checks three on/off settings stored as integers in the preference store, both in memory and on
 * disk. Reading a missing setting creates it as 0 in memory only, while writing one also saves the
 * file. Each test starts with an empty temporary folder and a reset default store, so no key
 * carries over.
 */
#include "game/frame/PlayerPrefsData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "sdk/TempFolder.h"

namespace {

using KelvorCore::Scripts::PlayerPrefsData;

class PlayerPrefsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is redirected before the default store is reset, so the store that is opened next
    // belongs to the temporary folder.
    engine::DataFolder::SetOverride(folder.path());
    engine::Prefs::ResetDefaultForTests();
  }
  void TearDown() override {
    engine::Prefs::ResetDefaultForTests();
    engine::DataFolder::ResetForTests();
  }

  // The store as a new run of the app would read it from disk.
  int32_t OnDisk(std::string_view key, int32_t absent = -1) const {
    // A second store opened on the same file sees only what was saved, not what the default store
    // holds in memory.
    engine::Prefs disk(folder / engine::Prefs::kFileName);
    return disk.GetInt(key, absent);
  }

  sdk::testing::TempFolder folder;
  PlayerPrefsData prefs;
};

// Pairs each key with its getter and setter as member pointers, so one loop puts all three
// settings through the same steps.
struct Switch {
  std::string_view key;
  bool (PlayerPrefsData::*get)() const;
  void (PlayerPrefsData::*set)(bool) const;
};

const Switch kSwitches[] = {
    {"KelvorPlayerMusic", &PlayerPrefsData::MusicDisabled, &PlayerPrefsData::SetMusicDisabled},
    {"KelvorPlayerSound", &PlayerPrefsData::SoundDisabled, &PlayerPrefsData::SetSoundDisabled},
    {"KelvorPlayerHaptic", &PlayerPrefsData::HapticDisabled, &PlayerPrefsData::SetHapticDisabled},
};

}  // namespace

TEST_F(PlayerPrefsDataTest, AFirstReadCreatesTheKeyWithZeroAndAWriteReachesTheDiskAtOnce) {
  for (const Switch& s : kSwitches) {
    SCOPED_TRACE(s.key);
    EXPECT_FALSE(engine::Prefs::Default().HasKey(s.key));
    EXPECT_FALSE((prefs.*s.get)());
    EXPECT_TRUE(engine::Prefs::Default().HasKey(s.key));
    // The fallback of -1 separates a stored 0 from a key that does not exist.
    EXPECT_EQ(engine::Prefs::Default().GetInt(s.key, -1), 0);
    EXPECT_EQ(OnDisk(s.key), -1) << "reading does not save the store";

    (prefs.*s.set)(true);
    EXPECT_EQ(OnDisk(s.key), 1);
    EXPECT_TRUE((prefs.*s.get)());
    (prefs.*s.set)(false);
    EXPECT_EQ(OnDisk(s.key), 0);
    EXPECT_FALSE((prefs.*s.get)());
  }
}

TEST_F(PlayerPrefsDataTest, AnyNonZeroIntegerReadsAsTrueAndExistingKeysAreNotOverwritten) {
  // 7 is neither 0 nor 1, so it shows both that the existing value is kept and that any non-zero
  // number reads as true.
  engine::Prefs::Default().SetInt(PlayerPrefsData::HapticKey, 7);
  prefs.CheckAndCreateKey(PlayerPrefsData::HapticKey, false);
  EXPECT_EQ(engine::Prefs::Default().GetInt(PlayerPrefsData::HapticKey), 7);
  EXPECT_TRUE(prefs.HapticDisabled());

  // Unlike the named getters, GetSavedValue reports false for a missing key without creating it.
  EXPECT_FALSE(prefs.GetSavedValue("absent"));
  EXPECT_FALSE(engine::Prefs::Default().HasKey("absent"));
  prefs.CheckAndCreateKey("absent", true);
  EXPECT_TRUE(prefs.GetSavedValue("absent"));
}
