/*
 * Fills in the identity fields that are still empty, then adds the enabled reporters to the same
 * object and initializes them with the result. The settings are read once, when the object wakes,
 * so they must be configured before that; a later change does not reach this component's fields.
 */
#include "game/reporting/KelvorPlatformManager.h"

#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/reporting/ComManager.h"
#include "game/reporting/KelvorAnalyticsManager.h"
#include "game/reporting/KelvorPlatformSettings.h"

namespace KelvorCore::Scripts {

// The key is not a designer field on purpose.
KV_COMPONENT(KelvorPlatformManager, "KelvorPlatformManager", KV_FIELD(AppID), KV_FIELD(canAddComManager),
             KV_FIELD(canAddAnalytics))

void KelvorPlatformManager::Awake() {
  const KelvorPlatformSettings& settings = KelvorPlatformSettings::Current();
  if (AppID.empty()) AppID = settings.appId;
  if (AuthorizationKey.empty()) AuthorizationKey = settings.authorizationKey;
  if (canAddComManager) gameObject().AddComponent<ComManager>().Init(AppID, AuthorizationKey);
  if (canAddAnalytics) gameObject().AddComponent<KelvorAnalyticsManager>().Init(AppID, AuthorizationKey);
}

}  // namespace KelvorCore::Scripts
