#pragma once
// One idle zone as the save file keeps it. Written into the progress record by the zones.
#include <cstdint>
#include <string>
#include <utility>

namespace KelvorCore::Scripts {

struct ZoneSaveData {
  ZoneSaveData() = default;
  // Leaves OldID empty.
  ZoneSaveData(std::string id, bool isPurchased, int32_t currentCost, bool isOpen)
      : ID(std::move(id)), IsPurchased(isPurchased), currentCost(currentCost), IsOpen(isOpen) {}

  std::string ID;
  std::string OldID;
  bool IsPurchased = false;
  int32_t currentCost = 0;
  bool IsOpen = false;

  bool operator==(const ZoneSaveData&) const = default;
};

}  // namespace KelvorCore::Scripts
