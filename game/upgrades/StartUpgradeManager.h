#pragma once
// The start-upgrade panel: opened when a level starts, closed when the run begins.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Registration.h"
#include "game/upgrades/StartUpgradeButton.h"

namespace KelvorCore::GenericSystems {

class StartUpgradeManager final : public engine::Behaviour {
 public:
  KV_COMPONENT_TYPE(StartUpgradeManager);

  std::vector<engine::Ref<StartUpgradeButton>> startUpgradeButtonList;
  engine::Ref<engine::GameObject> mainRoot;

  // Shows the panel and builds every button in list order.
  void Open();
  void Close();
};

}  // namespace KelvorCore::GenericSystems
