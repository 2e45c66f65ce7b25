#pragma once
// The registered zone targets by instance id: a collider entering a zone belongs to a target
// when its object's id is here. Main thread.
#include <cstdint>
#include <unordered_map>

#include "game/zones/IZoneTarget.h"

namespace KelvorCore::GenericSystems {

class ZoneTargetHelper {
 public:
  ZoneTargetHelper() = delete;

  // Registers the target under its id unless the id is taken.
  static void AddZoneTarget(IZoneTarget& target);
  // Forgets the target's id.
  static void RemoveZoneTarget(IZoneTarget& target);
  static bool CheckZoneTarget(int32_t id);
  // The target, or nullptr. Transient.
  static IZoneTarget* GetZoneTarget(int32_t id);

  static std::unordered_map<int32_t, IZoneTarget*>& ZoneTargetObjectDict();
};

}  // namespace KelvorCore::GenericSystems
