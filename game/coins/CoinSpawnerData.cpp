/*
 * Turns the JSON of a coin data asset into a shared, read-only record and picks the coin look from
 * it. Load gets the text through the reference's database, passes it to Parse and keeps a good
 * result for the rest of the process. Parse gathers the field problems instead of stopping at the
 * first, and gives out a record only when there are none.
 */
#include "game/coins/CoinSpawnerData.h"

#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/FieldContext.h"
#include "engine/data/FieldTraits.h"
#include "engine/data/Json.h"

namespace KelvorCore::GenericSystems {

engine::DataResult<std::shared_ptr<const CoinSpawnerData>> CoinSpawnerData::Parse(std::string_view json,
                                                                                 std::string_view source) {
  engine::DataResult<engine::JsonValue> parsed = engine::ParseJson(json, source);
  if (!parsed) return parsed.problems();
  const engine::JsonValue& root = parsed.value();
  std::vector<engine::Diagnostic> problems;
  // The context reports into `problems`, so the list is tested once at the end and the results of
  // the single Read calls can be ignored.
  engine::ReadContext context{std::string(source), problems, nullptr};
  auto data = std::make_shared<CoinSpawnerData>();
  if (!root.isObject()) {
    context.Expected("a coin data object", root);
    return problems;
  }
  for (const engine::JsonMember& member : root.members()) {
    // Scopes nest with the loops and build the pointer: a bad sprite in the second profile is
    // reported at /coinProfileList/1/coinSprite.
    engine::ReadContext::Scope scope(context, member.key);
    if (member.key == "currentCoinType") {
      engine::FieldTraits<CoinType>::Read(member.value, context, data->currentCoinType);
    } else if (member.key == "coinProfileList") {
      if (!member.value.isArray()) {
        context.Expected("a list of coin profiles", member.value);
        continue;
      }
      for (size_t i = 0; i < member.value.items().size(); ++i) {
        engine::ReadContext::Scope item(context, i);
        const engine::JsonValue& entry = member.value.items()[i];
        if (!entry.isObject()) {
          context.Expected("a coin profile {\"coinType\", \"coinSprite\"}", entry);
          continue;
        }
        CoinProfile profile;
        for (const engine::JsonMember& field : entry.members()) {
          engine::ReadContext::Scope inner(context, field.key);
          if (field.key == "coinType") {
            engine::FieldTraits<CoinType>::Read(field.value, context, profile.coinType);
          } else if (field.key == "coinSprite") {
            engine::FieldTraits<std::string>::Read(field.value, context, profile.coinSprite);
          } else {
            context.Error("unknown field \"" + field.key + "\" of a coin profile");
          }
        }
        // A profile with a bad field is appended too; its noted problem rejects the whole record
        // below.
        data->coinProfileList.push_back(std::move(profile));
      }
    } else {
      context.Error("unknown field \"" + member.key + "\" of coin data");
    }
  }
  // Tested only when nothing else failed, since a list left empty by bad entries has already been
  // reported. This catches both a missing key and an empty array.
  if (problems.empty() && data->coinProfileList.empty()) {
    engine::ReadContext::Scope scope(context, "coinProfileList");
    context.Error("a coin data asset needs at least one profile");
  }
  if (!problems.empty()) return problems;
  return std::shared_ptr<const CoinSpawnerData>(std::move(data));
}

engine::DataResult<std::shared_ptr<const CoinSpawnerData>> CoinSpawnerData::Load(
    const engine::AssetRef<CoinSpawnerData>& asset) {
  if (asset.empty() || asset.database() == nullptr) {
    return std::vector<engine::Diagnostic>{{"", "", 0, 0, "no coin data asset is set"}};
  }
  // Keyed by content folder and path: tests may use several content folders in one process.
  static std::unordered_map<std::string, std::shared_ptr<const CoinSpawnerData>> loaded;
  const std::string key = asset.database()->contentRoot().string() + "|" + asset.path();
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) return text.problems();
  engine::DataResult<std::shared_ptr<const CoinSpawnerData>> data = Parse(text.value(), asset.path());
  // Only good data is kept, so a failed asset is read again at the next request, while a loaded
  // one no longer follows changes to its file.
  if (data) loaded.emplace(key, data.value());
  return data;
}

// With currentCoinType Dollar, the list StarCoin, Dollar gives its second entry; the list
// StarCoin, BlueDiamond falls back to StarCoin.
const CoinProfile& CoinSpawnerData::GetCoinProfile() const {
  KV_ASSERT(!coinProfileList.empty(), "coin data without profiles");
  for (const CoinProfile& profile : coinProfileList) {
    if (profile.coinType == currentCoinType) return profile;
  }
  return coinProfileList.front();
}

}  // namespace KelvorCore::GenericSystems
