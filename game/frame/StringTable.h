#pragma once
// The player-facing strings of one language (content/strings/zh.json): one JSON object from key
// to text, so another language is another file with the same keys. Loaded once per file and kept
// for the run. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"

namespace KelvorCore::Scripts {

class StringTable {
 public:
  // Every non-string value is reported with `source` and its key; any problem gives no table.
  static engine::DataResult<std::shared_ptr<const StringTable>> Parse(std::string_view json, std::string_view source);
  // The table a reference names, read through its asset database at the first request and kept.
  static engine::DataResult<std::shared_ptr<const StringTable>> Load(const engine::AssetRef<StringTable>& asset);

  // The text of `key`, or none.
  std::optional<std::string> Find(std::string_view key) const;
  size_t size() const { return _texts.size(); }

 private:
  std::map<std::string, std::string, std::less<>> _texts;
};

}  // namespace KelvorCore::Scripts
