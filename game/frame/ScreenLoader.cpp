/*
 * Start launches a coroutine that shows the canvas, waits and requests the target scene.
 * `canDelay` picks where the wait comes from, and both sources are bounded before they reach
 * WaitSeconds.
 */
#include "game/frame/ScreenLoader.h"

#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "game/frame/DesignerValue.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/MonetizationRemoteKeys.h"
#include "game/monetization/PublisherExtension.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(ScreenLoader, "ScreenLoader", KV_FIELD(targetSceneName), KV_FIELD(delayTime), KV_FIELD(canDelay),
             KV_FIELD(canvasGO))

void ScreenLoader::Start() { StartCoroutine(LoadScene()); }

engine::Routine ScreenLoader::LoadScene() {
  using namespace Game::GenericSystems::MonetizationSystems;
  // The canvas is optional: an unset or destroyed one is skipped and loading goes on.
  if (auto* canvas = canvasGO.get()) canvas->SetActive(true);
  if (canDelay) {
    // A huge remote delay would keep the loading screen up for ever.
    const float delay = PublisherExtension::GetRemoteFloatInRange(MonetizationRemoteKeys::DelayFirstLoadingDuration,
                                                                  DefaultValueKeys::DelayFirstLoadingDuration, 0.0f,
                                                                  DesignerValue::kMaxScreenSeconds);
    // A remote delay of 0 skips the wait altogether, so the coroutine goes straight on to the load
    // without suspending here.
    if (delay != 0.0f) co_await engine::WaitSeconds(delay);
  } else {
    // The field's name and this object are passed along so that a warning can point at the value
    // to correct.
    co_await engine::WaitSeconds(DesignerValue::ScreenSeconds(delayTime, "ScreenLoader.delayTime", this));
  }
  engine::SceneManager::LoadScene(targetSceneName);
}

}  // namespace KelvorCore::Scripts
