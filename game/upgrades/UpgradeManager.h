#pragma once
// Owner of the game's upgrades: the designer assets in display order, one run-time copy of each
// (prices possibly overridden by the remote table "v0_upgrade_price_data", text of items
// "key,startPrice,pricePerLevel" joined by '/'), and the link from the copies to the upgrade
// records of the progress record. Found through the registry, which initializes it.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/data/AssetRef.h"
#include "engine/data/Registration.h"
#include "game/frame/EventArgs.h"
#include "game/frame/IInitializable.h"
#include "game/frame/UpgradeSaveData.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class UpgradeManager : public engine::Behaviour, public Scripts::IInitializable {
 public:
  KV_COMPONENT_TYPE(UpgradeManager);

  static constexpr char ItemSeparator = '/';
  static constexpr char VariableSeparator = ',';

  // Designer list: the upgrade asset files, in display order.
  std::vector<engine::AssetRef<UpgradeBase>> allUpgradesList;

  // The assets of allUpgradesList, loaded at the first call (an asset that fails to load is
  // logged and left out), or the list given to SetAllUpgradesList. The assets are never changed.
  const std::vector<std::shared_ptr<const UpgradeBase>>& AllUpgradesList();
  void SetAllUpgradesList(std::vector<std::shared_ptr<const UpgradeBase>> upgrades);

  // Reads the remote price overrides, then makes the copies.
  void Initialize() override;
  void SetRemoteData();
  // A copy of every asset that has none yet (by key), with the remote prices applied.
  void CloneData();
  // Restores the saved levels into the copies; a copy without a record gets one (its level,
  // purchase count 0).
  void LoadAllUpgrades(const std::vector<Scripts::UpgradeSaveData>& saved);
  // The record of the upgrade's key in the game manager's progress record, or none.
  std::optional<Scripts::UpgradeSaveData> GetUpgradeSaveData(const UpgradeBase& upgrade) const;
  // The copy with that key, or nullptr. Owned by this manager.
  UpgradeBase* GetUpgradeClone(std::string_view key) const;
  // The copies in asset order. Transient.
  const std::vector<std::unique_ptr<UpgradeBase>>& AllUpgradesListClones() const { return _allUpgradesListClones; }
  void ResetUpgrades();
  void ResetUpgrade(std::string_view key);

  void FireOnLoadUpgrades() { OnLoadUpgrades.Raise(*this, Scripts::EventArgs::Empty); }
  void FireOnActivateUpgrades() { OnActivateUpgrades.Raise(*this, Scripts::EventArgs::Empty); }
  Scripts::EventHandler<> OnLoadUpgrades;
  Scripts::EventHandler<> OnActivateUpgrades;

  // Remote prices by key (first item for a key wins).
  const std::map<std::string, int32_t, std::less<>>& UpgradeOverrideStartPriceData() const {
    return _upgradeOverrideStartPriceData;
  }
  const std::map<std::string, int32_t, std::less<>>& UpgradeOverrideCostPerLevelPriceData() const {
    return _upgradeOverrideCostPerLevelPriceData;
  }

 private:
  std::optional<std::vector<std::shared_ptr<const UpgradeBase>>> _allUpgrades;
  std::vector<std::unique_ptr<UpgradeBase>> _allUpgradesListClones;
  std::map<std::string, int32_t, std::less<>> _upgradeOverrideStartPriceData;
  std::map<std::string, int32_t, std::less<>> _upgradeOverrideCostPerLevelPriceData;
};

}  // namespace KelvorCore::GenericSystems
