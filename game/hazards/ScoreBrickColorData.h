#pragma once
// The brick colours of a score tower, handed out in cycling order, as a data asset
// (content/hazards/*.json): {"brickColors": ["#06D6A0", "#FFD166", ...]} with at least one colour.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "engine/math/Color.h"

namespace Game::Scripts::InGame::Finish {

class ScoreBrickColorData {
 public:
  // Every problem names `source` and its JSON pointer; an empty list is one.
  static engine::DataResult<ScoreBrickColorData> Parse(std::string_view json, std::string_view source);
  static engine::DataResult<ScoreBrickColorData> Load(const engine::AssetRef<ScoreBrickColorData>& asset);

  std::vector<engine::Color> brickColors;

  // The next colour, starting over after the last.
  engine::Color GetOrderedColor();
  void Init() { _currentOrderCount = 0; }
  int CurrentOrderCount() const { return _currentOrderCount; }

 private:
  int _currentOrderCount = 0;
};

}  // namespace Game::Scripts::InGame::Finish
