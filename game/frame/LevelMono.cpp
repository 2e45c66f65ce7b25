/*
 * Forwards a level's win and fail requests to the matching screen of the UI manager, which is
 * looked up at every call and never cached.
 */
#include "game/frame/LevelMono.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/GameManager.h"
#include "game/frame/Singleton.h"
#include "game/frame/UIManager.h"

namespace KelvorCore::Scripts {
namespace {

// Null when the registry yields no game manager or that one has no UI manager; both callers test
// for it and then drop the request.
Game::Scripts::Managers::UIManager* GameUIManager() {
  auto* gameManager = Singleton::Get<Game::Scripts::Managers::GameManager>();
  return gameManager == nullptr ? nullptr : gameManager->GetUIManager();
}

}  // namespace

// No designer fields (KV_COMPONENT with no field list trips -Wunused-local-typedefs).
void LevelMono::RegisterType(engine::ComponentType<LevelMono>& type) { type.Describe("LevelMono"); }

void LevelMono::FireLevelWinCase() {
  if (auto* ui = GameUIManager()) ui->ShowWinCase();
}

void LevelMono::FireLevelFailCase() {
  if (auto* ui = GameUIManager()) ui->ShowFailCase();
}

}  // namespace KelvorCore::Scripts
