#include "game/frame/UIManagerEventBinding.h"

#include "game/frame/GameManager.h"
#include "game/monetization/PublisherEvents.h"

namespace Game::Scripts::Managers {

using KelvorCore::Scripts::EventArgs;
using GenericSystems::MonetizationSystems::PublisherEvents;

void UIManagerEventBinding::Bind(engine::Object& state) {
  auto* gameManager = dynamic_cast<GameManager*>(&state);
  if (gameManager == nullptr) return;
  UIManager* ui = gameManager->GetUIManager();
  if (ui == nullptr) return;
  engine::Ref<GameManager> owner(gameManager);
  // Runs `action` with the game manager while it exists.
  auto with = [owner](auto action) {
    return [owner, action](engine::Object&, const EventArgs&) {
      if (GameManager* gm = owner.get()) action(*gm);
    };
  };
  ui->OnNextButtonClicked.Subscribe(with([](GameManager& gm) { gm.LoadNextLevel(); }));
  ui->OnRestartButtonClicked.Subscribe(with([](GameManager& gm) { gm.LoadRestartLevel(); }));
  // The completed event names the level just won, before the save rule counts it.
  ui->OnWinCase.Subscribe(with([](GameManager& gm) {
    PublisherEvents::LevelCompleted(gm.GetActiveSaveData().levelNumber + 1);
    gm.ExecuteWinCaseSaveActions();
  }));
  ui->OnFailCase.Subscribe(with([](GameManager& gm) {
    gm.ExecuteFailCaseSaveActions();
    PublisherEvents::LevelFailed(gm.GetActiveSaveData().levelNumber + 1);
  }));
  // Touches stay with another panel (settings) while it is open.
  ui->OnAnotherUI.Subscribe(with([](GameManager& gm) {
    if (auto* input = gm.GetInputManager()) input->SetDisableInput(true);
  }));
  ui->OnHapticButtonClicked.Subscribe(with([](GameManager& gm) {
    KelvorCore::Scripts::HapticManager* haptic = gm.GetHapticManager();
    UIManager* uiManager = gm.GetUIManager();
    if (haptic == nullptr || uiManager == nullptr) return;
    haptic->SetIsDisable(!haptic->IsDisable());
    // The record reaches the file with its next save.
    gm.GetActiveSaveData().hapticDisabled = haptic->IsDisable();
    uiManager->ShowHapticButtonStatus(haptic->IsDisable());
  }));
  ui->OnLevelStarted.Subscribe([](engine::Object&, const EventArgs&) {});
}

}  // namespace Game::Scripts::Managers
