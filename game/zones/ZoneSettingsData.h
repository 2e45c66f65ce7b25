#pragma once
// The timings of a zone, as a data asset (content/zones/*.json):
//   {"spendMoneyTimeThreshold": 1, "delayZoneTickDuration": 0.5,
//    "directOpenDelayDuration": 0.2, "delayedEnableDuration": 0.2}
// Every key may be left out (its default stays); seconds may not be negative.
#include <memory>
#include <string_view>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"

namespace KelvorCore::GenericSystems {

class ZoneSettingsData {
 public:
  // Every problem names `source` and its JSON pointer.
  static engine::DataResult<std::shared_ptr<const ZoneSettingsData>> Parse(std::string_view json,
                                                                          std::string_view source);
  // The asset a reference names, read through its database at the first request and kept.
  static engine::DataResult<std::shared_ptr<const ZoneSettingsData>> Load(const engine::AssetRef<ZoneSettingsData>& asset);

  // Seconds of spend timer per cost unit.
  float spendMoneyTimeThreshold = 1.0f;
  // Seconds a target stands in the zone before it ticks.
  float delayZoneTickDuration = 0.5f;
  // Seconds from start to building a zone whose record says open.
  float directOpenDelayDuration = 0.2f;
  // Seconds from enable to the zone reacting to targets.
  float delayedEnableDuration = 0.2f;

  float SpendMoneyTimeThreshold() const { return spendMoneyTimeThreshold; }
  float DelayZoneTickDuration() const { return delayZoneTickDuration; }
  float DirectOpenDelayDuration() const { return directOpenDelayDuration; }
  float DelayedEnableDuration() const { return delayedEnableDuration; }
};

}  // namespace KelvorCore::GenericSystems
