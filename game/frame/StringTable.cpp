/*
 * Turns a JSON object of texts into an immutable lookup table and shares one copy per file. Load
 * forms a cache key, reads the text through the asset database and hands it to Parse, which either
 * yields a complete table or the list of problems. Failures travel back as diagnostics rather than
 * exceptions.
 */
#include "game/frame/StringTable.h"

#include <unordered_map>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"

namespace KelvorCore::Scripts {

engine::DataResult<std::shared_ptr<const StringTable>> StringTable::Parse(std::string_view json,
                                                                           std::string_view source) {
  engine::DataResult<engine::JsonValue> parsed = engine::ParseJson(json, source);
  if (!parsed) return parsed.problems();
  const engine::JsonValue& root = parsed.value();
  std::vector<engine::Diagnostic> problems;
  if (!root.isObject()) {
    problems.push_back({std::string(source), "", 0, 0, "expected an object of texts, found " + engine::DescribeJson(root)});
    return problems;
  }
  auto table = std::make_shared<StringTable>();
  for (const engine::JsonMember& member : root.members()) {
    std::string pointer;
    engine::AppendPointerToken(pointer, member.key);
    if (!member.value.isString()) {
      problems.push_back({std::string(source), pointer, 0, 0, "expected a text, found " + engine::DescribeJson(member.value)});
      // Goes on after a bad entry, so one pass reports all of them; the partly filled table is
      // dropped below.
      continue;
    }
    // emplace keeps the first text if a key comes twice.
    table->_texts.emplace(member.key, member.value.AsString());
  }
  if (!problems.empty()) return problems;
  return std::shared_ptr<const StringTable>(std::move(table));
}

engine::DataResult<std::shared_ptr<const StringTable>> StringTable::Load(const engine::AssetRef<StringTable>& asset) {
  if (asset.empty() || asset.database() == nullptr) {
    return std::vector<engine::Diagnostic>{{"", "", 0, 0, "no string table is set"}};
  }
  // Keyed by content folder and path: tests may use several content folders in one process.
  static std::unordered_map<std::string, std::shared_ptr<const StringTable>> loaded;
  const std::string key = asset.database()->contentRoot().string() + "|" + asset.path();
  if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) return text.problems();
  engine::DataResult<std::shared_ptr<const StringTable>> table = Parse(text.value(), asset.path());
  // Only a success is kept, so a failed load is read and parsed again at the next request.
  if (table) loaded.emplace(key, table.value());
  return table;
}

std::optional<std::string> StringTable::Find(std::string_view key) const {
  // The map's std::less<> compares a string_view directly, so no temporary string is built.
  auto it = _texts.find(key);
  if (it == _texts.end()) return std::nullopt;
  return it->second;
}

}  // namespace KelvorCore::Scripts
