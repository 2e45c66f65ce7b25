/*
 * Reads zone timings from JSON text and keeps the parsed assets for the life of the process. Load
 * takes an asset reference, looks in its cache and otherwise reads the text and passes it to
 * Parse, which checks the members and gathers problems. Callers get either a shared, read-only
 * settings object or the list of problems.
 */
#include "game/zones/ZoneSettingsData.h"

#include <string>
#include <unordered_map>

#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldContext.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Json.h"

namespace KelvorCore::GenericSystems {

engine::DataResult<std::shared_ptr<const ZoneSettingsData>> ZoneSettingsData::Parse(std::string_view json,
                                                                                   std::string_view source) {
  engine::DataResult<engine::JsonValue> parsed = engine::ParseJson(json, source);
  if (!parsed) return parsed.problems();
  const engine::JsonValue& root = parsed.value();
  std::vector<engine::Diagnostic> problems;
  engine::ReadContext context{std::string(source), problems, nullptr};
  if (!root.isObject()) {
    context.Expected("a zone settings object", root);
    return problems;
  }
  auto data = std::make_shared<ZoneSettingsData>();
  // Ties each accepted key to the member it fills; a new setting needs a row here, or its key is
  // rejected as unknown.
  const std::pair<const char*, float*> fields[] = {
      {"spendMoneyTimeThreshold", &data->spendMoneyTimeThreshold},
      {"delayZoneTickDuration", &data->delayZoneTickDuration},
      {"directOpenDelayDuration", &data->directOpenDelayDuration},
      {"delayedEnableDuration", &data->delayedEnableDuration},
  };
  for (const engine::JsonMember& member : root.members()) {
    engine::ReadContext::Scope scope(context, member.key);
    float* target = nullptr;
    for (const auto& [name, field] : fields) {
      if (member.key == name) target = field;
    }
    if (target == nullptr) {
      context.Error("unknown field \"" + member.key + "\" of zone settings");
      continue;
    }
    float value = 0.0f;
    if (!engine::FieldTraits<float>::Read(member.value, context, value)) continue;
    // The negated test also rejects NaN, for which >= is false: -0.5 and NaN are refused, 0
    // passes.
    if (!(value >= 0.0f)) {
      context.Error("expected seconds of 0 or more");
      continue;
    }
    *target = value;
  }
  // One bad member refuses the whole asset, but only after the loop has looked at them all, so
  // their problems come back together.
  if (!problems.empty()) return problems;
  return std::shared_ptr<const ZoneSettingsData>(std::move(data));
}

engine::DataResult<std::shared_ptr<const ZoneSettingsData>> ZoneSettingsData::Load(
    const engine::AssetRef<ZoneSettingsData>& asset) {
  if (asset.empty() || asset.database() == nullptr) {
    return std::vector<engine::Diagnostic>{{"", "", 0, 0, "no zone settings asset is set"}};
  }
  // Keyed by content folder and path: tests may use several content folders in one process.
  static std::unordered_map<std::string, std::shared_ptr<const ZoneSettingsData>> loaded;
  const std::string key = asset.database()->contentRoot().string() + "|" + asset.path();
  // A hit skips the file, so an edit made after a successful load is not seen until the process
  // restarts.
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) return text.problems();
  engine::DataResult<std::shared_ptr<const ZoneSettingsData>> data = Parse(text.value(), asset.path());
  // Only successes are kept; after a failure the next call reads the file again.
  if (data) loaded.emplace(key, data.value());
  return data;
}

}  // namespace KelvorCore::GenericSystems
