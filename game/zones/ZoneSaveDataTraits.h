#pragma once
// A zone's record as a designer field: {"ID": "GateZone", "OldID": "", "IsPurchased": false,
// "currentCost": 0, "IsOpen": false}; keys may be left out.
#include "engine/data/FieldTraits.h"
#include "game/frame/ZoneSaveData.h"

namespace engine {

template <>
struct FieldTraits<KelvorCore::Scripts::ZoneSaveData> : detail::PlainTraits<KelvorCore::Scripts::ZoneSaveData> {
  static bool Read(const JsonValue& json, ReadContext& context, KelvorCore::Scripts::ZoneSaveData& out);
  static JsonValue Write(const KelvorCore::Scripts::ZoneSaveData& value, WriteContext& context);
};

}  // namespace engine
