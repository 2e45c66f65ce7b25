#pragma once
// Reports how long the app stayed in the foreground: each time it loses focus, one play-time
// report goes to the event server's "/api/installations/player_play_time". Creates the stored
// player id ("ID") that the event reporter sends too. The remote switch "v0_enable_com_manager"
// turns it off.
#include <chrono>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/reporting/SendData.h"

namespace KelvorCore::Scripts {

class ComManager : public engine::Behaviour {
 public:
  static constexpr std::string_view OsTypeAndroid = "android";
  static constexpr std::string_view OsTypeIos = "ios";
  static constexpr std::string_view kPath = "/api/installations/player_play_time";

  // Starts the first foreground period now; makes and saves a player id when none is stored.
  void Init(std::string_view appID, std::string_view authorizationKey);
  // Posts the report as it stands.
  void Send();

  // Start of the current foreground period.
  std::chrono::system_clock::time_point StartedDatetime;

 protected:
  void OnApplicationFocus(bool hasFocus) override;
  // Quitting while in the foreground (closing the window or the tab, every headless run) ends
  // the period as losing focus would; otherwise that play time would never be reported.
  void OnApplicationQuit() override;

 private:
  bool _initialized = false;
  bool _inForeground = false;  // a period is open: focus was gained (or Init ran) and not lost since
  SendData _sendData;
  std::string _appID;
  std::string _authorizationKey;
  // The same moment as StartedDatetime on the steady clock, so that setting the wall clock
  // during play does not change the reported duration.
  std::chrono::steady_clock::time_point _startedSteady;
};

}  // namespace KelvorCore::Scripts
