/*
 * Maps a scene object's instance id to its zone target for the whole process, so an id can be
 * turned into the target behind it. The map does not own its pointers: a target must remove itself
 * before it is destroyed, as MoneyZoneTarget does in OnDisable.
 */
#include "game/zones/ZoneTargetHelper.h"

namespace KelvorCore::GenericSystems {

// Created at first use, so it is ready whichever caller comes first.
std::unordered_map<int32_t, IZoneTarget*>& ZoneTargetHelper::ZoneTargetObjectDict() {
  static std::unordered_map<int32_t, IZoneTarget*> dict;
  return dict;
}

// The first target under an id stays; adding a second with the same id changes nothing.
void ZoneTargetHelper::AddZoneTarget(IZoneTarget& target) { ZoneTargetObjectDict().try_emplace(target.InstanceID(), &target); }

void ZoneTargetHelper::RemoveZoneTarget(IZoneTarget& target) {
  const auto it = ZoneTargetObjectDict().find(target.InstanceID());
  // Only the target registered under the id removes it.
  if (it != ZoneTargetObjectDict().end() && it->second == &target) ZoneTargetObjectDict().erase(it);
}

bool ZoneTargetHelper::CheckZoneTarget(int32_t id) { return ZoneTargetObjectDict().contains(id); }

IZoneTarget* ZoneTargetHelper::GetZoneTarget(int32_t id) {
  const auto it = ZoneTargetObjectDict().find(id);
  return it == ZoneTargetObjectDict().end() ? nullptr : it->second;
}

}  // namespace KelvorCore::GenericSystems
