/*
 * Gives the event reporter its identity and then drives it from a coroutine until a stop is
 * requested. The identity is set before the loop starts, so the first batch already carries it.
 */
#include "game/reporting/KelvorAnalyticsManager.h"

#include <string>

#include "game/reporting/KelvorInGameEventManager.h"

namespace KelvorCore::Scripts {

void KelvorAnalyticsManager::Init(std::string_view appID, std::string_view authorizationKey) {
  KelvorInGameEventManager::SetAppId(appID);
  KelvorInGameEventManager::Token = std::string(authorizationKey);
  StartCoroutine(SendLoop());
}

void KelvorAnalyticsManager::OnApplicationQuit() {
  // This path does not look at ShouldStop, so records left queued by a stopped loop are still
  // posted at quit.
  KelvorInGameEventManager::ForceAllEventsToFinish("OnApplicationQuit", "From ComManager");
}

engine::Routine KelvorAnalyticsManager::SendLoop() {
  while (true) {
    if (KelvorInGameEventManager::ShouldStop) {
      co_await engine::NextFrame();
      co_return;
    }
    if (KelvorInGameEventManager::LoopQueues()) {
      co_await engine::WaitSeconds(1.0f);
    } else {
      co_await engine::WaitForEndOfFrame();
    }
  }
}

}  // namespace KelvorCore::Scripts
