/*
 * Converts the player's save record to and from JSON and edits its upgrade list. ToJson and
 * FromJson name the same keys by hand, as do the helper pairs for upgrades and zones, so a new
 * field needs a line on both sides with the same spelling. Reading is lenient: ObjectReader skips
 * and notes each bad value, and only text that is not JSON, or whose top level is not an object,
 * is refused.
 */
#include "game/frame/ActiveSaveData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>
#include <nlohmann/json.hpp>

namespace KelvorCore::Scripts {
namespace {

using nlohmann::ordered_json;

// ordered_json keeps insertion order, so the order of these lines is the key order in the saved
// text.
ordered_json UpgradeToJson(const UpgradeSaveData& entry) {
  ordered_json j = ordered_json::object();
  j["upgradeKeyName"] = entry.upgradeKeyName;
  j["upgradeLevel"] = entry.upgradeLevel;
  j["upgradePurchaseCount"] = entry.upgradePurchaseCount;
  return j;
}

ordered_json ZoneToJson(const ZoneSaveData& zone) {
  ordered_json j = ordered_json::object();
  j["ID"] = zone.ID;
  j["OldID"] = zone.OldID;
  j["IsPurchased"] = zone.IsPurchased;
  j["currentCost"] = zone.currentCost;
  j["IsOpen"] = zone.IsOpen;
  return j;
}

// Reads the keys of one JSON object into fields: a key that is present must hold the field's
// type, a key that is absent leaves the field alone. A value of the wrong type or range leaves
// the field alone too, and the problem is noted with its pointer: one bad value must not cost
// the player the rest of the record.
class ObjectReader {
 public:
  // Keeps references to the object and the problem list, so both must outlive the reader. Readers
  // of nested entries share the one list.
  ObjectReader(const ordered_json& object, std::string pointer, std::vector<std::string>& problems)
      : _object(object), _pointer(std::move(pointer)), _problems(problems) {}

  void Int(const char* key, int32_t& field) {
    const ordered_json* value = Find(key);
    if (value == nullptr) return;
    // Unsigned values are compared as uint64_t, because 18446744073709551615 read as int64_t would
    // become -1 and pass. So 2147483647 fits and 2147483648 is refused; a number with a fraction
    // part, even 3.0, is neither kind of integer and fails too.
    const bool fits = value->is_number_unsigned()
                          ? value->get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                          : value->is_number_integer() &&
                                value->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                value->get<int64_t>() <= std::numeric_limits<int32_t>::max();
    if (!fits) return Fail(key, "expected a 32-bit integer");
    field = static_cast<int32_t>(value->get<int64_t>());
  }

  void Bool(const char* key, bool& field) {
    const ordered_json* value = Find(key);
    if (value == nullptr) return;
    if (!value->is_boolean()) return Fail(key, "expected true or false");
    field = value->get<bool>();
  }

  void String(const char* key, std::string& field) {
    const ordered_json* value = Find(key);
    if (value == nullptr) return;
    if (!value->is_string()) return Fail(key, "expected a string");
    field = value->get<std::string>();
  }

  // Reads an array of objects, with `readEntry` filling each one. An item that is not an object is
  // dropped and the others stay: an object, a 7 and an object give two entries and one problem at
  // index 1.
  template <class T, class ReadEntry>
  void List(const char* key, std::vector<T>& field, ReadEntry readEntry) {
    const ordered_json* value = Find(key);
    if (value == nullptr) return;
    if (!value->is_array()) return Fail(key, "expected an array");
    std::vector<T> entries;
    for (size_t i = 0; i < value->size(); ++i) {
      // The index is the place in the JSON array, not in the result, so the pointer stays right
      // after dropped items, as in /zoneSaveDataList/2/currentCost.
      const std::string where = _pointer + "/" + key + "/" + std::to_string(i);
      const ordered_json& item = (*value)[i];
      if (!item.is_object()) {
        _problems.push_back(where + ": expected an object");
        continue;
      }
      // Keys the item lacks, or holds with a bad value, keep the defaults of T; the entry itself
      // is still added.
      T entry;
      ObjectReader reader(item, where, _problems);
      readEntry(reader, entry);
      entries.push_back(std::move(entry));
    }
    // Replaces the old contents instead of adding to them; a value that is not an array never gets
    // here and leaves the field as it was.
    field = std::move(entries);
  }

 private:
  // A key holding null is found, so it counts as a value of the wrong type and not as absent. The
  // pointer leads into the parsed object and is valid only while that lives.
  const ordered_json* Find(const char* key) const {
    const auto it = _object.find(key);
    return it == _object.end() ? nullptr : &*it;
  }
  void Fail(const char* key, const char* what) { _problems.push_back(_pointer + "/" + key + ": " + what); }

  const ordered_json& _object;
  std::string _pointer;
  std::vector<std::string>& _problems;
};

void ReadUpgrade(ObjectReader& reader, UpgradeSaveData& entry) {
  reader.String("upgradeKeyName", entry.upgradeKeyName);
  reader.Int("upgradeLevel", entry.upgradeLevel);
  reader.Int("upgradePurchaseCount", entry.upgradePurchaseCount);
}

void ReadZone(ObjectReader& reader, ZoneSaveData& zone) {
  reader.String("ID", zone.ID);
  reader.String("OldID", zone.OldID);
  reader.Bool("IsPurchased", zone.IsPurchased);
  reader.Int("currentCost", zone.currentCost);
  reader.Bool("IsOpen", zone.IsOpen);
}

}  // namespace

// Replaces by name and moves the entry to the end: setting A again in the list A, B gives B, A.
void ActiveSaveData::SetUpgrade(const UpgradeSaveData& entry) {
  const auto same = std::find_if(allUpgradeSaveDataList.begin(), allUpgradeSaveDataList.end(),
                                 [&](const UpgradeSaveData& e) { return e.upgradeKeyName == entry.upgradeKeyName; });
  if (same != allUpgradeSaveDataList.end()) allUpgradeSaveDataList.erase(same);
  allUpgradeSaveDataList.push_back(entry);
}

void ActiveSaveData::SetAllUpgrades(const std::vector<UpgradeSaveData>& list) {
  // A copy first: `list` may be this record's own list.
  const std::vector<UpgradeSaveData> entries = list;
  // Merges into the record: upgrades not named in `list` stay, and when a name repeats the last
  // entry wins. SetUpgrade erases and appends, which would invalidate a loop over the record's own
  // list.
  for (const UpgradeSaveData& entry : entries) SetUpgrade(entry);
}

// Leaves the zones and the haptic and sound switches as they are. The two purchase indices go back
// to -1, since 0 is a levelIndex in its own right.
void ActiveSaveData::ResetValues() {
  levelNumber = 0;
  levelIndex = 0;
  score = 0;
  highScore = 0;
  isRandom = false;
  ratingPopupShown = false;
  lastUpgradeIncomePurchasedLevelIndex = -1;
  lastUpgradeLevelPurchasedLevelIndex = -1;
  incomeLevel = 0;
  valueLevel = 0;
  playedRandomLevelCount = 0;
  allUpgradeSaveDataList.clear();
}

std::string ActiveSaveData::ToJson() const {
  ordered_json j = ordered_json::object();
  j["levelNumber"] = levelNumber;
  j["levelIndex"] = levelIndex;
  j["score"] = score;
  j["isRandom"] = isRandom;
  j["highScore"] = highScore;
  // Set before the loop so that an empty list is written as an empty array; otherwise the key
  // would be missing.
  j["allUpgradeSaveDataList"] = ordered_json::array();
  for (const UpgradeSaveData& entry : allUpgradeSaveDataList) j["allUpgradeSaveDataList"].push_back(UpgradeToJson(entry));
  j["zoneSaveDataList"] = ordered_json::array();
  for (const ZoneSaveData& zone : zoneSaveDataList) j["zoneSaveDataList"].push_back(ZoneToJson(zone));
  j["hapticDisabled"] = hapticDisabled;
  j["soundDisabled"] = soundDisabled;
  j["playedRandomLevelCount"] = playedRandomLevelCount;
  j["ratingPopupShown"] = ratingPopupShown;
  j["lastUpgradeIncomePurchasedLevelIndex"] = lastUpgradeIncomePurchasedLevelIndex;
  j["lastUpgradeLevelPurchasedLevelIndex"] = lastUpgradeLevelPurchasedLevelIndex;
  j["incomeLevel"] = incomeLevel;
  j["valueLevel"] = valueLevel;
  // Writes one line without indentation. The replace handler puts U+FFFD in place of invalid
  // UTF-8, where the default handler would throw and the save would fail.
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// An empty result comes with `error` set. A returned record may still have lost single values,
// which are listed in `repaired` when the caller passes it and otherwise go unreported.
std::optional<ActiveSaveData> ActiveSaveData::FromJson(std::string_view text, std::string& error,
                                                       std::vector<std::string>* repaired) {
  error.clear();
  if (repaired != nullptr) repaired->clear();
  ordered_json root;
  try {
    root = ordered_json::parse(text);
  } catch (const ordered_json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  if (!root.is_object()) {
    error = "the top level is not an object";
    return std::nullopt;
  }
  // Starts from the field defaults, which is what an absent key leaves in place, so text written
  // before a key existed still loads.
  ActiveSaveData data;
  std::vector<std::string> problems;
  // The root pointer is empty, so a bad top-level value reads as "/score: expected a 32-bit
  // integer".
  ObjectReader reader(root, "", problems);
  reader.Int("levelNumber", data.levelNumber);
  reader.Int("levelIndex", data.levelIndex);
  // Only the type and the 32-bit range are checked; a negative score is taken as it stands.
  reader.Int("score", data.score);
  reader.Bool("isRandom", data.isRandom);
  reader.Int("highScore", data.highScore);
  reader.List("allUpgradeSaveDataList", data.allUpgradeSaveDataList, ReadUpgrade);
  reader.List("zoneSaveDataList", data.zoneSaveDataList, ReadZone);
  reader.Bool("hapticDisabled", data.hapticDisabled);
  reader.Bool("soundDisabled", data.soundDisabled);
  reader.Int("playedRandomLevelCount", data.playedRandomLevelCount);
  reader.Bool("ratingPopupShown", data.ratingPopupShown);
  reader.Int("lastUpgradeIncomePurchasedLevelIndex", data.lastUpgradeIncomePurchasedLevelIndex);
  reader.Int("lastUpgradeLevelPurchasedLevelIndex", data.lastUpgradeLevelPurchasedLevelIndex);
  reader.Int("incomeLevel", data.incomeLevel);
  reader.Int("valueLevel", data.valueLevel);
  if (repaired != nullptr) *repaired = std::move(problems);
  return data;
}

}  // namespace KelvorCore::Scripts
