#pragma once
// The player's progress: one record, held by the game manager for the whole run and written as
// the save file. Fields are in file order; the recent-levels queue lives in memory only.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/frame/UpgradeSaveData.h"
#include "game/frame/ZoneSaveData.h"

namespace KelvorCore::Scripts {

class ActiveSaveData {
 public:
  // Levels won so far; the UI shows levelNumber + 1.
  int32_t levelNumber = 0;
  // The level to play next: into the level list, or into the random pool in random mode.
  int32_t levelIndex = 0;
  // The player's money.
  int32_t score = 0;
  bool isRandom = false;
  int32_t highScore = 0;
  std::vector<UpgradeSaveData> allUpgradeSaveDataList;
  std::vector<ZoneSaveData> zoneSaveDataList;
  // The level manager's recent-levels window; never written, so it starts empty on every run.
  std::deque<int32_t> previousLevelIndexList;
  bool hapticDisabled = false;
  bool soundDisabled = false;
  int32_t playedRandomLevelCount = 0;
  bool ratingPopupShown = false;
  int32_t lastUpgradeIncomePurchasedLevelIndex = -1;
  int32_t lastUpgradeLevelPurchasedLevelIndex = -1;
  int32_t incomeLevel = 0;
  int32_t valueLevel = 0;

  void SetLevelNumber(int32_t n) { levelNumber = n; }
  void SetLevelIndex(int32_t i) { levelIndex = i; }
  void SetScore(int32_t s) { score = s; }
  void SetIsRandom(bool b) { isRandom = b; }
  // Keeps a copy of `queue`.
  void SetPreviousLevelList(const std::deque<int32_t>& queue) { previousLevelIndexList = queue; }
  // Drops the first entry with the same key and appends `entry`, so an updated upgrade moves to
  // the end of the list.
  void SetUpgrade(const UpgradeSaveData& entry);
  void SetAllUpgrades(const std::vector<UpgradeSaveData>& list);
  // Back to a fresh start's progress; keeps the zones, the recent-levels queue and both switches.
  void ResetValues();

  // The file's JSON text (no byte-order mark): one object without whitespace, keys in field
  // order, the recent-levels queue left out. Invalid UTF-8 in strings is written as U+FFFD.
  std::string ToJson() const;
  // A record from the file's text, with or without a leading byte-order mark. Keys that are
  // absent keep their defaults and unknown keys are ignored. A known key with a value of the
  // wrong type or range keeps its default too (an upgrade or zone entry that is not an object is
  // dropped), and each such problem goes to `repaired` with its pointer ("/levelIndex: expected
  // a 32-bit integer"). Only a text that is not a JSON object gives nothing, with why in `error`.
  static std::optional<ActiveSaveData> FromJson(std::string_view text, std::string& error,
                                                std::vector<std::string>* repaired = nullptr);

  bool operator==(const ActiveSaveData&) const = default;
};

}  // namespace KelvorCore::Scripts
