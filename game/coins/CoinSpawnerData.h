#pragma once
// Which coin a scene's bursts show, as a data asset (content/coins/*.json):
//   {"currentCoinType": "StarCoin",
//    "coinProfileList": [{"coinType": "StarCoin", "coinSprite": "coin"}, ...]}
#include <memory>
#include <string_view>
#include <vector>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "game/coins/CoinProfile.h"
#include "game/coins/CoinType.h"

namespace engine {
class AssetDatabase;
}

namespace KelvorCore::GenericSystems {

class CoinSpawnerData {
 public:
  // Every problem names `source` and its JSON pointer; an empty profile list is one.
  static engine::DataResult<std::shared_ptr<const CoinSpawnerData>> Parse(std::string_view json,
                                                                          std::string_view source);
  // The asset a reference names, read through its database at the first request and kept.
  static engine::DataResult<std::shared_ptr<const CoinSpawnerData>> Load(const engine::AssetRef<CoinSpawnerData>& asset);

  CoinType currentCoinType = CoinType::StarCoin;
  std::vector<CoinProfile> coinProfileList;

  // The first profile of currentCoinType, else the first of the list. Needs a non-empty list.
  const CoinProfile& GetCoinProfile() const;
};

}  // namespace KelvorCore::GenericSystems
