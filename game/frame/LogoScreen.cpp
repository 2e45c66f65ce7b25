/*
 * Start launches a coroutine that waits out the checked delay and then moves on.
 */
#include "game/frame/LogoScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/DesignerValue.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(LogoScreen, "LogoScreen", KV_FIELD(delayTime))

void LogoScreen::Start() { StartCoroutine(LoadNextScene()); }

engine::Routine LogoScreen::LoadNextScene() {
  co_await engine::WaitSeconds(DesignerValue::ScreenSeconds(delayTime, "LogoScreen.delayTime", this));
  // The target is found by position: a logo at build index 0 loads index 1, so reordering the
  // build list changes where it leads.
  engine::SceneManager::LoadScene(gameObject().scene().buildIndex() + 1);
}

}  // namespace KelvorCore::Scripts
