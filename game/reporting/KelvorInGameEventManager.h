#pragma once
// Records the game's own events and posts them in batches to the event server's
// "/api/installations/level_event_occured". One-time events happen at an instant; spanning events
// have a start and an end and may expire. Process-wide: the queues live from first use until the
// app quits.
//
// Recording may run on any thread (two lock-free queues, one lock for the open spanning events);
// the first recording and the level operations read the stored settings, and consuming (the
// send loop, the forced finish) runs on the main thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace KelvorCore::Scripts {

class KelvorAnalyticsManager;

class KelvorInGameEventManager {
 public:
  KelvorInGameEventManager() = delete;

  static constexpr std::string_view LEVEL_STARTED = "level_started";
  static constexpr std::string_view LEVEL_FAILED = "level_failed";
  static constexpr std::string_view LEVEL_COMPLETED = "level_completed";
  static constexpr std::string_view kPath = "/api/installations/level_event_occured";
  // Stored settings read here: the 1-based current level (written before each level event) and
  // the player id (written by ComManager).
  static constexpr std::string_view CurrentLevelKey = "CURRENT_LEVEL";
  static constexpr std::string_view PlayerIdKey = "ID";

  // The authorization key, sent after "Basic "; set by KelvorAnalyticsManager::Init.
  static std::string Token;
  // When set, the send loop ends at its next pass.
  static std::atomic<bool> ShouldStop;

  // Each takes the level from the stored "CURRENT_LEVEL", then records the level event.
  static void LevelStarted(std::string_view eventValue = {});
  static void LevelCompleted(std::string_view eventValue = {});
  static void LevelFailed(std::string_view eventValue = {});

  static void EventHappened(std::string_view eventKey, std::string_view eventValue = {},
                            std::string_view eventDescription = {});

  // Opens a spanning event. Starting one that is open keeps the first start's values and time;
  // a positive expiry is set once per open event and closes it that many seconds later, with an
  // empty end value, an end time a day before its start and "Timeout after <seconds>".
  static void EventStarted(std::string_view eventKey, std::string_view eventStartValue = {},
                           std::string_view eventStartDescription = {}, int expiresAfterXSeconds = 0);
  // Closes an open spanning event and queues it; does nothing for an event that is not open.
  static void EventFinished(std::string_view eventKey, std::string_view eventEndValue = {},
                            std::string_view eventEndDescription = {});

  // Closes every open spanning event (end time a day before its start) and posts everything
  // queued at once. Main thread.
  static void ForceAllEventsToFinish(std::string_view endValue, std::string_view endDescription);
  static void StopImmediately();

  // One pass of the send loop: the expiry check, then one batch of everything queued. True when
  // there was nothing to send (or the reporter has not been used yet). Main thread.
  static bool LoopQueues();

  // The level that the next batch carries.
  static int32_t Level();

  // Forgets every queued and open event, the identity and the level, and clears ShouldStop.
  static void ResetForTests();

 private:
  friend class KelvorAnalyticsManager;
  static void SetAppId(std::string_view appID);
};

}  // namespace KelvorCore::Scripts
