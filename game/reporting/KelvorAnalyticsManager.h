#pragma once
// Runs the in-game event reporter's send loop on the main loop: while events keep coming they go
// out once per frame; an idle reporter looks once per second. At quit, open spanning events are
// closed and everything queued is posted.
#include <string_view>

#include "engine/core/Behaviour.h"

namespace KelvorCore::Scripts {

class KelvorAnalyticsManager : public engine::Behaviour {
 public:
  // Sets the reporter's identity and starts the send loop (the object must be active).
  void Init(std::string_view appID, std::string_view authorizationKey);

 protected:
  void OnApplicationQuit() override;

 private:
  engine::Routine SendLoop();
};

}  // namespace KelvorCore::Scripts
