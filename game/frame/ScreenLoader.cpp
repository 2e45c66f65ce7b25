#include "game/frame/ScreenLoader.h"

#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/MonetizationRemoteKeys.h"
#include "game/monetization/PublisherExtension.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(ScreenLoader, "ScreenLoader", KV_FIELD(targetSceneName), KV_FIELD(delayTime), KV_FIELD(canDelay),
             KV_FIELD(canvasGO))

void ScreenLoader::Start() { StartCoroutine(LoadScene()); }

engine::Routine ScreenLoader::LoadScene() {
  using namespace Game::GenericSystems::MonetizationSystems;
  if (auto* canvas = canvasGO.get()) canvas->SetActive(true);
  if (canDelay) {
    const float delay = PublisherExtension::GetRemoteFloat(MonetizationRemoteKeys::DelayFirstLoadingDuration,
                                                           DefaultValueKeys::DelayFirstLoadingDuration);
    if (delay != 0.0f) co_await engine::WaitSeconds(delay);
  } else {
    co_await engine::WaitSeconds(delayTime);
  }
  engine::SceneManager::LoadScene(targetSceneName);
}

}  // namespace KelvorCore::Scripts
