#pragma once
// A page of a tabbed popup, shown while its tab is selected; UpgradeTabPage holds the cards of
// the upgrade types it lists.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "game/upgrades/UpgradeBase.h"

namespace KelvorCore::GenericSystems {

class TabPageBase : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(TabPageBase);
  virtual void BuildPage() {}
  virtual void OnPageOpened() {}
  virtual void OnPageClosed() {}
};

class UpgradeTabPage final : public TabPageBase {
 public:
  KV_COMPONENT_TYPE(UpgradeTabPage);
  std::vector<UpgradeType> upgradeTypeList;
  engine::Ref<engine::GameObject> upgradeCardSpawnRoot;
};

class GenderTabPage final : public TabPageBase {
 public:
  KV_COMPONENT_TYPE(GenderTabPage);
  engine::Ref<engine::GameObject> cardSpawnRoot;
};

}  // namespace KelvorCore::GenericSystems
