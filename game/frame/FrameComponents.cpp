/*
 * Tells the component registry about the concrete component types of the game frame, one call for
 * each type.
 */
#include "game/frame/FrameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/frame/Fader.h"
#include "game/frame/GameManager.h"
#include "game/frame/HideWhileActive.h"
#include "game/frame/Level.h"
#include "game/frame/LevelManager.h"
#include "game/frame/LoadingScreenAnimation.h"
#include "game/frame/LocalizedText.h"
#include "game/frame/LogoScreen.h"
#include "game/frame/ScoreManager.h"
#include "game/frame/ScreenLoader.h"
#include "game/frame/TutorialHand.h"
#include "game/frame/UIManager.h"

namespace Game {

// BaseUIManager has no entry because its constructor is protected and it serves as a base;
// UIManager is registered in its place. Fader is listed separately although BaseUIManager refers
// to it, since it is a component on an object of its own. The function keeps no state and works
// only on the registry passed in.
void RegisterFrameComponents(engine::ComponentRegistry& registry) {
  registry.Register<Scripts::Managers::GameManager>();
  registry.Register<Scripts::Managers::LevelManager>();
  registry.Register<Scripts::InGame::Level>();
  registry.Register<Scripts::Managers::UIManager>();
  registry.Register<KelvorCore::Scripts::Fader>();
  registry.Register<KelvorCore::Scripts::ScoreManager>();
  registry.Register<KelvorCore::Scripts::LogoScreen>();
  registry.Register<KelvorCore::Scripts::ScreenLoader>();
  registry.Register<KelvorCore::Scripts::LoadingScreenAnimation>();
  registry.Register<KelvorCore::Scripts::LocalizedText>();
  registry.Register<KelvorCore::Scripts::TutorialHand>();
  registry.Register<KelvorCore::Scripts::HideWhileActive>();
}

}  // namespace Game
