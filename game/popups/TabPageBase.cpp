/*
 * Registers the page types and their fields; the pages carry data, and their open and close hooks
 * do nothing here.
 */
#include "game/popups/TabPageBase.h"

#include "engine/data/ComponentRegistry.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(TabPageBase, "TabPageBase")
KV_COMPONENT(UpgradeTabPage, "UpgradeTabPage", KV_BASE(TabPageBase), KV_FIELD(upgradeTypeList),
             KV_FIELD(upgradeCardSpawnRoot))
KV_COMPONENT(GenderTabPage, "GenderTabPage", KV_BASE(TabPageBase), KV_FIELD(cardSpawnRoot))

}  // namespace KelvorCore::GenericSystems
