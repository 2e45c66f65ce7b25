#pragma once
// A purchasable upgrade as designers define it: a data asset (content/upgrades/*.json) that the
// upgrade manager copies at start, so every level, price and flag change acts on its run-time
// copy and the asset stays as loaded. The file names its class and its designer fields:
//   {"type": "UpgradeStart", "upgradeKeyName": "upgrade_income", "startCost": 150,
//    "costMultiplier": 50, "valueCurve": [[0, 1], [20, 21]], "startUpgradeType": "Income"}
// Unknown types and fields are errors. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/AssetRef.h"
#include "engine/data/Diagnostics.h"
#include "engine/data/EnumNames.h"
#include "engine/data/FieldContext.h"
#include "engine/data/FieldTraits.h"
#include "engine/core/Event.h"
#include "game/frame/UpgradeSaveData.h"

namespace Game::Scripts::Managers {
class GameManager;
}

namespace KelvorCore::GenericSystems {

class UpgradeManager;

enum class UpgradeType : uint8_t { Player = 0, Department = 1, Vehicle = 2, Water = 3, Volunteer = 4 };
KV_ENUM_NAMES(UpgradeType, Player, Department, Vehicle, Water, Volunteer)

enum class PopupButtonInteractionType : uint8_t { Direct = 0, WithTimer = 1 };
KV_ENUM_NAMES(PopupButtonInteractionType, Direct, WithTimer)

enum class RewardedPopupPurchaseType : uint8_t { Single = 0, Multiple = 1, None = 2 };
KV_ENUM_NAMES(RewardedPopupPurchaseType, Single, Multiple, None)

namespace detail {
// A notification that a copied upgrade starts without the original's subscribers.
template <class... Args>
class UpgradeEvent : public engine::Event<Args...> {
 public:
  UpgradeEvent() = default;
  UpgradeEvent(const UpgradeEvent&) : engine::Event<Args...>() {}
  UpgradeEvent& operator=(const UpgradeEvent&) { return *this; }
};
}  // namespace detail

class UpgradeBase {
 public:
  UpgradeBase() = default;
  UpgradeBase(const UpgradeBase&) = default;
  UpgradeBase& operator=(const UpgradeBase&) = delete;
  virtual ~UpgradeBase() = default;

  // The upgrade an asset file describes; every problem names the file and its JSON pointer.
  // `assets` resolves curve files and may be nullptr for inline data.
  static engine::DataResult<std::shared_ptr<const UpgradeBase>> Parse(std::string_view json, std::string_view source,
                                                                       engine::AssetDatabase* assets);
  // The asset a reference names, read through its database at the first request and kept for the
  // run (keyed by content folder and path).
  static engine::DataResult<std::shared_ptr<const UpgradeBase>> Load(const engine::AssetRef<UpgradeBase>& asset);

  // A run-time copy of the same class with the same values and no subscribers.
  virtual std::unique_ptr<UpgradeBase> Clone() const { return std::make_unique<UpgradeBase>(*this); }

  // Designer fields.
  UpgradeType upgradeType = UpgradeType::Player;
  std::string upgradeKeyName;
  std::string upgradeSprite;  // sprite name, as UI images name theirs
  std::string upgradeText;
  float startCost = 1.0f;
  int32_t costMultiplier = 1;  // price added per level
  int32_t maxLevelForMoney = 99;
  int32_t maxReachableLevel = 99;
  bool isSinglePurchase = false;
  bool isTemporaryForSession = false;
  bool isResettable = false;
  bool manuelStart = false;
  bool purchaseByOnlyRewarded = false;
  bool hasGlobalMultiplier = false;

  // The stored level; may exceed maxReachableLevel when a save says so (see CurrentUpgradeLevel).
  int32_t UpgradeLevelContainer = 0;
  float CurrentCost = 0.0f;
  bool IsActive = true;
  float GlobalMultiplier = 1.0f;

  detail::UpgradeEvent<const std::string&> OnUpgradeTextChanged;
  detail::UpgradeEvent<const std::string&> OnUpgradeImageChanged;
  detail::UpgradeEvent<> OnUpgradedStart;
  detail::UpgradeEvent<> OnUpgradedEnd;

  int32_t CurrentUpgradeLevel() const;
  // CurrentCost rounded, halves to even.
  int32_t CurrentCostInt() const;

  const std::string& UpgradeKeyName() const { return upgradeKeyName; }
  const std::string& UpgradeSprite() const { return upgradeSprite; }
  const std::string& UpgradeText() const { return upgradeText; }
  int32_t CostMultiplier() const { return costMultiplier; }
  int32_t MaxReachableLevel() const { return maxReachableLevel; }
  int32_t MaxLevelForMoney() const { return maxLevelForMoney; }
  bool IsSinglePurchase() const { return isSinglePurchase; }
  UpgradeType GetUpgradeType() const { return upgradeType; }
  bool IsTemporaryForSession() const { return isTemporaryForSession; }
  bool IsResettable() const { return isResettable; }
  bool ManuelStart() const { return manuelStart; }
  bool PurchaseByOnlyRewarded() const { return purchaseByOnlyRewarded; }
  bool HasGlobalMultiplier() const { return hasGlobalMultiplier; }

  // The registry's game manager and upgrade manager; nullptr when absent. Transient.
  static Game::Scripts::Managers::GameManager* GetGameManager();
  static UpgradeManager* GetUpgradeManager();

  virtual int32_t RewardedCountToUnlock() const { return 0; }
  virtual float UpgradeDuration() const { return 0.0f; }
  virtual PopupButtonInteractionType GetPopupButtonInteractionType() const { return PopupButtonInteractionType::Direct; }
  virtual RewardedPopupPurchaseType GetRewardedPopupPurchaseType() const { return RewardedPopupPurchaseType::Single; }
  // When a card is built: shows the name once the upgrade has a level.
  virtual void OnUpgradeInit();
  // One purchase: level + 1 (up to maxReachableLevel), new price, record stored in the progress
  // record. Takes no money and writes no file; the caller does both. At the highest level it
  // does nothing; without a game manager only the start and end notifications are raised.
  virtual void OnUpgraded();
  // After the saved level was restored: a session-only upgrade's record goes back to level 0.
  virtual void ApplyUpgradeFromSave();
  virtual void RevertUpgrade() {}
  // A resettable upgrade's record goes back to level 0; the level in memory stays.
  virtual void ResetUpgrade();
  virtual std::string GetNameText() const { return upgradeText; }
  // CurrentCost = startCost + costMultiplier x level, times GlobalMultiplier when it applies.
  virtual void CalculateCost();
  virtual void ChangeUpgradeText(const std::string& text);
  virtual void ChangeUpgradeImage(const std::string& sprite);

  // This upgrade's record in the progress record (through the upgrade manager), or none.
  std::optional<Scripts::UpgradeSaveData> GetSave() const;
  void SetManuel(bool manuel) { manuelStart = manuel; }
  void SetActiveStatus(bool active) { IsActive = active; }
  // The upgrade manager's run-time copy with this key; nullptr without a manager. Owned by the
  // manager.
  UpgradeBase* GetClone() const;
  void ChangeStartCost(int32_t cost) { startCost = static_cast<float>(cost); }
  void ChangeCostPerLevel(int32_t cost) { costMultiplier = cost; }
  void SetUpgradeLevel(int32_t level) { UpgradeLevelContainer = level; }

 protected:
  // Reads one designer field of the file; false when the name is not a field of this class.
  // Subclasses read their own and pass the rest on. A value of the wrong kind is reported to
  // `context` (and the field counts as known).
  virtual bool ReadField(std::string_view name, const engine::JsonValue& json, engine::ReadContext& context);

  template <class V>
  static void ReadValue(const engine::JsonValue& json, engine::ReadContext& context, V& field) {
    V value{};
    if (engine::FieldTraits<V>::Read(json, context, value)) field = std::move(value);
  }

  // The curve rule of the curve-driven upgrades: the curve at `level`, or its last key's value
  // once the level is past the last key (0 for a curve without keys).
  static float EvaluateCurve(const engine::AnimationCurve& curve, int32_t level);

  // Stores (key, level, the saved purchase count or 0) in the progress record, when there is a
  // game manager.
  void StoreRecordWithLevel(int32_t level) const;
};

}  // namespace KelvorCore::GenericSystems
