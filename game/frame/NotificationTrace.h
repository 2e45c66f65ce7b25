#pragma once
// Follows the notifications that cross the game's subsystems and reports each as one line
// ("OnBeforeLevelLoad", "OnAfterLevelLoad Level02", "OnWinCase", "OnScoreIncreased 150", ...),
// for the headless run's output and for tests. Attach it once the game scene has loaded; it
// stops following when destroyed or when the managers go away.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Game::Scripts::Managers {

class GameManager;

class NotificationTrace {
 public:
  using Sink = std::function<void(std::string_view line)>;

  // Subscribes to the managers of `gameManager`; `sink` receives every line.
  NotificationTrace(GameManager& gameManager, Sink sink);
  ~NotificationTrace();
  NotificationTrace(const NotificationTrace&) = delete;
  NotificationTrace& operator=(const NotificationTrace&) = delete;

 private:
  std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace Game::Scripts::Managers
