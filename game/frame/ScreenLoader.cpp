#include "game/frame/ScreenLoader.h"

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/MonetizationRemoteKeys.h"
#include "game/monetization/PublisherExtension.h"

namespace KelvorCore::Scripts {

KV_COMPONENT(ScreenLoader, "ScreenLoader", KV_FIELD(targetSceneName), KV_FIELD(delayTime), KV_FIELD(canDelay),
             KV_FIELD(canvasGO))

void ScreenLoader::Start() { StartCoroutine(LoadScene()); }

float ScreenLoader::DesignerDelay() {
  if (delayTime >= 0.0f && delayTime <= kMaxDelaySeconds) return delayTime;
  const float used = delayTime > kMaxDelaySeconds ? kMaxDelaySeconds : 0.0f;
  engine::Log::Warning("ScreenLoader: delayTime " + std::to_string(delayTime) + " is outside 0 to " +
                           std::to_string(kMaxDelaySeconds) + " seconds; " + std::to_string(used) + " is used",
                       this);
  return used;
}

engine::Routine ScreenLoader::LoadScene() {
  using namespace Game::GenericSystems::MonetizationSystems;
  if (auto* canvas = canvasGO.get()) canvas->SetActive(true);
  if (canDelay) {
    // A huge remote delay would keep the loading screen up for ever.
    const float delay = PublisherExtension::GetRemoteFloatInRange(MonetizationRemoteKeys::DelayFirstLoadingDuration,
                                                                  DefaultValueKeys::DelayFirstLoadingDuration, 0.0f,
                                                                  kMaxDelaySeconds);
    if (delay != 0.0f) co_await engine::WaitSeconds(delay);
  } else {
    co_await engine::WaitSeconds(DesignerDelay());
  }
  engine::SceneManager::LoadScene(targetSceneName);
}

}  // namespace KelvorCore::Scripts
