/*
 * Measures foreground periods and posts the length of each as it ends. Init must run first: it
 * fills the fixed fields of the report, makes sure a player id is stored and opens the first
 * period. After that, gaining focus restarts the clock, while losing it writes the elapsed
 * milliseconds into the same report object and sends it. Quitting takes the focus-loss path if a
 * period is still open.
 */
#include "game/reporting/ComManager.h"

#include <cstdio>
#include <random>

#include "engine/core/Application.h"
#include "engine/storage/Prefs.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/PublisherExtension.h"
#include "game/monetization/RemoteKeys.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "game/reporting/detail/EventServerPost.h"
#include "game/reporting/detail/ReportingClock.h"

namespace KelvorCore::Scripts {
namespace {

namespace monetization = Game::GenericSystems::MonetizationSystems;
using detail::ReportingClock;

// A random (version 4) identifier in the 36-character hyphenated lower-case form.
std::string NewPlayerId() {
  std::random_device source;
  std::uniform_int_distribution<int> byte(0, 255);
  unsigned char bytes[16];
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(source));
  // Fixes the high four bits to the version, 4: a random 0xff becomes 0x4f.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
  // Fixes the top two bits to the variant, binary 10: 0xff becomes 0xbf and 0x00 becomes 0x80.
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
  std::string id;
  char hex[3];
  for (int i = 0; i < 16; ++i) {
    // Hyphens before these bytes give digit groups of 8-4-4-4-12.
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
    id += hex;
  }
  return id;
}

}  // namespace

void ComManager::Init(std::string_view appID, std::string_view authorizationKey) {
  _appID = std::string(appID);
  _authorizationKey = std::string(authorizationKey);
  _sendData = SendData{};
  StartedDatetime = ReportingClock::Now();
  _startedSteady = ReportingClock::SteadyNow();
  _sendData.app_id = _appID;
  _sendData.os_type = std::string(OsTypeAndroid);
  _sendData.version = engine::Application::version();
  engine::Prefs& prefs = engine::Prefs::Default();
  const std::string_view idKey = KelvorInGameEventManager::PlayerIdKey;
  // An id that is already stored is kept, so the install stays the same player across runs.
  if (prefs.GetString(idKey, "").empty()) {
    prefs.SetString(idKey, NewPlayerId());
    // The id names this install on the server from now on; a crash must not change it.
    prefs.Save();
  }
  _sendData.player_id = prefs.GetString(idKey, "");
  _initialized = true;
  _inForeground = true;
}

void ComManager::OnApplicationFocus(bool hasFocus) {
  if (!monetization::PublisherExtension::GetRemoteBool(monetization::RemoteKeys::EnableComManager,
                                                       monetization::DefaultValueKeys::EnableComManager)) {
    return;
  }
  // Focus news that arrives before Init has no period to measure.
  if (!_initialized) return;
  // Cleared on focus loss before the report goes out, so a quit that follows finds no open period
  // and does not report it twice.
  _inForeground = hasFocus;
  if (hasFocus) {
    StartedDatetime = ReportingClock::Now();
    _startedSteady = ReportingClock::SteadyNow();
    return;
  }
  // The cast drops fractions of a millisecond: 1234.9 ms is sent as "1234".
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(ReportingClock::SteadyNow() - _startedSteady);
  _sendData.milli_seconds = std::to_string(elapsed.count());
  Send();
}

void ComManager::OnApplicationQuit() {
  // Going through the focus handler keeps the remote switch in force at quit too.
  if (_initialized && _inForeground) OnApplicationFocus(false);
}

void ComManager::Send() { detail::PostToEventServer(kPath, _authorizationKey, _sendData.ToJson()); }

}  // namespace KelvorCore::Scripts
