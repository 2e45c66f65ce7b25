#pragma once
// One start upgrade of the panel shown before a run (Income: money per beaten value wall; Level:
// the main tray's start value). Its level is kept in the progress record; price and value come
// off its curves. It can be bought with money once per level number while the money covers the
// price; otherwise, or after that purchase, it is offered for a watched rewarded ad.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRef.h"
#include "engine/data/EnumNames.h"
#include "engine/data/Registration.h"
#include "engine/math/AnimationCurve.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonConnections.h"
#include "engine/ui/Text.h"
#include "game/frame/StringTable.h"
#include "game/monetization/IAdReward.h"

namespace KelvorCore::Scripts {
class ScoreManager;
}  // namespace KelvorCore::Scripts

namespace Game::Scripts::Managers {
class GameManager;
}  // namespace Game::Scripts::Managers

namespace Game::Scripts::InGame {
class Player;
}  // namespace Game::Scripts::InGame

namespace KelvorCore::GenericSystems {

class StartUpgradeButton final : public engine::Behaviour, public Game::GenericSystems::MonetizationSystems::IAdReward {
 public:
  KV_COMPONENT_TYPE(StartUpgradeButton);

  enum class StartType : uint8_t { Income = 0, Level = 1 };

  StartType startType = StartType::Income;
  engine::Ref<engine::ui::Button> targetButton;
  engine::Ref<engine::ui::Text> upgradeLevelTextField;
  engine::Ref<engine::ui::Text> upgradePriceTextField;
  engine::Ref<engine::GameObject> disableRoot;
  std::vector<engine::Ref<engine::GameObject>> openOnRewarded;
  std::vector<engine::Ref<engine::GameObject>> closeOnRewarded;
  engine::AnimationCurve priceCurve;
  engine::AnimationCurve valueCurve;
  // Holds "upgrade.level_prefix", the word in front of the level ("等级 ").
  engine::AssetRef<KelvorCore::Scripts::StringTable> strings;

  bool IsRewarded = false;

  engine::ui::Button* TargetButton() const { return targetButton.get(); }
  engine::ui::Text* UpgradeLevelTextField() const { return upgradeLevelTextField.get(); }
  engine::ui::Text* UpgradePriceTextField() const { return upgradePriceTextField.get(); }
  engine::GameObject* DisableRoot() const { return disableRoot.get(); }
  // The registry's instances; nullptr when absent. Transient.
  Game::Scripts::InGame::Player* Player() const;
  Game::Scripts::Managers::GameManager* GameManager() const;
  KelvorCore::Scripts::ScoreManager* ScoreManager() const;

  // Publishes the value, listens to the runner's purchase notice, applies the mode rule and
  // shows level and price.
  void Build();
  // The mode rule: price mode while not bought with money in this level number and the money
  // covers the price, rewarded mode otherwise.
  void CheckChange();
  // The click: a rewarded ad in rewarded mode (free without an ads manager), else a purchase.
  void OnUpgrade();
  void Upgrade();
  void TurnRewarded();
  void TurnPrice();
  void EnablePurchase();
  void DisablePurchase();
  void SetPriceText(int32_t value);
  void SetLevelText(int32_t value);
  int32_t GetLevel() const;
  int32_t GetPrice() const;
  int32_t GetValue() const;
  float GetValueFloat() const;
  bool TryPurchase(int32_t currentPoint) const;

  void OnReward() override;
  void OnRewardFailed() override {}
  void OnRewardSkipped() override {}
  std::string GetRewardName() override;
  float GetRewardAmount() override { return static_cast<float>(GetValue()); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The record's fields of this button; nullptr without a game manager. Transient.
  int32_t* SavedLevel() const;
  int32_t* LastPurchaseLevelIndex() const;
  void Save() const;

  engine::ui::ButtonConnections _buttons;
  engine::Ref<Game::Scripts::InGame::Player> _listenedPlayer;
  engine::Subscription _onScoreChanged;
  std::string _levelPrefix = "等级 ";
};

KV_ENUM_NAMES(StartUpgradeButton::StartType, Income, Level)

}  // namespace KelvorCore::GenericSystems
