/*
 * Reads a brick colour catalogue from a JSON asset and deals its colours out in turn. Load fetches
 * the text and passes it to Parse, which returns either a complete catalogue or the problems
 * found. The position in the cycle lives in the object, so each copy counts on by itself.
 */
#include "game/hazards/ScoreBrickColorData.h"

#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"

namespace Game::Scripts::InGame::Finish {

engine::DataResult<ScoreBrickColorData> ScoreBrickColorData::Parse(std::string_view json, std::string_view source) {
  engine::DataResult<engine::JsonValue> doc = engine::ParseJson(json, source);
  if (!doc) return doc.problems();
  auto problem = [&](std::string pointer, std::string message) {
    return std::vector<engine::Diagnostic>{{std::string(source), std::move(pointer), 0, 0, std::move(message)}};
  };
  // A root that is not an object is reported like a missing list, which also keeps Find from being
  // called on it.
  const engine::JsonValue* colors = doc.value().isObject() ? doc.value().Find("brickColors") : nullptr;
  if (colors == nullptr || !colors->isArray()) return problem("/brickColors", "expected a list of colours");
  if (colors->items().empty()) return problem("/brickColors", "a brick colour catalogue needs at least one colour");
  ScoreBrickColorData data;
  for (size_t i = 0; i < colors->items().size(); ++i) {
    const engine::JsonValue& item = colors->items()[i];
    std::optional<engine::Color> color = item.isString() ? engine::Color::FromHex(item.AsString()) : std::nullopt;
    // One bad entry rejects the whole catalogue, and the pointer gives its zero-based index: the
    // third colour is "/brickColors/2".
    if (!color) return problem("/brickColors/" + std::to_string(i), "expected a colour like \"#06D6A0\"");
    data.brickColors.push_back(*color);
  }
  return data;
}

engine::DataResult<ScoreBrickColorData> ScoreBrickColorData::Load(const engine::AssetRef<ScoreBrickColorData>& asset) {
  // Checked first because the read below goes through the asset's database pointer.
  if (asset.empty() || asset.database() == nullptr) {
    return std::vector<engine::Diagnostic>{{"", "", 0, 0, "no brick colour catalogue is set"}};
  }
  engine::DataResult<std::string> text = asset.database()->ReadText(asset.path());
  if (!text) return text.problems();
  return Parse(text.value(), asset.path());
}

engine::Color ScoreBrickColorData::GetOrderedColor() {
  if (brickColors.empty()) return engine::Color::white();
  // The wrap happens on the next call, not after the last colour: with three colours the count
  // stands at 3 after the third call, and the fourth resets it and returns the first. An empty
  // list has already returned white.
  if (_currentOrderCount >= static_cast<int>(brickColors.size())) _currentOrderCount = 0;
  return brickColors[static_cast<size_t>(_currentOrderCount++)];
}

}  // namespace Game::Scripts::InGame::Finish
