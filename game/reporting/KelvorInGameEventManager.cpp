/*
 * Collects events into two queues and drains both into one posted batch. One-time events are
 * queued at once; spanning events wait in a map of open starts until they are finished, time out
 * or are forced shut, and only then become queued records. Recording loads the stored player id
 * and level on first use. The send loop calls LoopQueues repeatedly, while ForceAllEventsToFinish
 * closes and sends what remains. One mutex guards the open events and the first load.
 */
#include "game/reporting/KelvorInGameEventManager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <locale>
#include <map>
#include <mutex>
#include <vector>

#include "engine/core/CharConv.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/reporting/KelvorInGameEventDto.h"
#include "game/reporting/KelvorInGameOneTimeEventDto.h"
#include "game/reporting/KelvorInGameSpanningEventDto.h"
#include "game/reporting/detail/ConcurrentQueue.h"
#include "game/reporting/detail/EventServerPost.h"
#include "game/reporting/detail/ReportingClock.h"

namespace KelvorCore::Scripts {
namespace {

using DateTime = std::chrono::system_clock::time_point;
using detail::ReportingClock;

// Subtracted from the start time when an event times out or is forced shut, so its end minus its
// start is minus 24 hours; EventFinished uses the real time instead.
constexpr auto kOneDay = std::chrono::hours(24);

struct SpanningStart {
  std::string value;
  std::string description;
  DateTime time;
};

// All process-wide, from first use until the app quits.
std::atomic<bool> _initialized{false};
std::string _appID;
std::string _playerId;
std::atomic<int32_t> _level{0};

detail::ConcurrentQueue<KelvorInGameOneTimeEventDto>& QueueOneTimeEvents() {
  static detail::ConcurrentQueue<KelvorInGameOneTimeEventDto> queue;
  return queue;
}
detail::ConcurrentQueue<KelvorInGameSpanningEventDto>& QueueSpanningEvents() {
  static detail::ConcurrentQueue<KelvorInGameSpanningEventDto> queue;
  return queue;
}

// Guards the two maps below, and the first initialization.
std::mutex SpanningEventsLock;
// Each key with an expiry also has a start: starts are inserted first, and the two entries are
// removed together. An event without an expiry stays open until it is finished or forced shut. The
// transparent comparator lets find take a string_view without building a string.
std::map<std::string, SpanningStart, std::less<>> DictSpanningEventStartParameters;
std::map<std::string, DateTime, std::less<>> DictSpanningEventExpirations;

void InitializeIfNeeded() {
  // Fast path without the lock. The acquire pairs with the release store below, so a thread that
  // sees true also sees the loaded player id.
  if (_initialized.load(std::memory_order_acquire)) return;
  std::lock_guard lock(SpanningEventsLock);
  // Checked again under the lock, because another thread may have finished loading while this one
  // waited. The mutex is not recursive, so callers must not hold it already; EventStarted and
  // EventFinished therefore call this before locking.
  if (_initialized.load(std::memory_order_relaxed)) return;
  engine::Prefs& prefs = engine::Prefs::Default();
  _playerId = prefs.GetString(KelvorInGameEventManager::PlayerIdKey, "");
  // Loaded here so that batches sent before any level event carry the stored level too; 0 when
  // none is stored.
  _level = prefs.GetInt(KelvorInGameEventManager::CurrentLevelKey, 0);
  _initialized.store(true, std::memory_order_release);
}

int32_t StoredCurrentLevel() { return engine::Prefs::Default().GetInt(KelvorInGameEventManager::CurrentLevelKey, 0); }

// The shortest text that reads back as the same number, with the device's decimal separator.
std::string DeviceNumber(double value) {
  char text[64];
  const auto [end, ec] = engine::ToChars(text, text + sizeof text, value);
  // A failed conversion yields an empty text rather than part of the buffer.
  std::string result(text, ec == std::errc() ? end : text);
  char separator = '.';
  try {
    separator = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
  } catch (const std::exception&) {
    // The environment names a locale this system lacks: keep the point.
  }
  // With a comma as separator, 2.5 becomes "2,5".
  if (separator != '.') std::replace(result.begin(), result.end(), '.', separator);
  return result;
}

KelvorInGameSpanningEventDto ClosedRecord(const std::string& key, const SpanningStart& start, std::string endValue,
                                          DateTime endTime, std::string endDescription) {
  // The start is copied, not moved, since it still belongs to the map entry. The fields go values
  // first, then times, then descriptions, which differs from the order in the record text.
  return {key, start.value, std::move(endValue), start.time, endTime, start.description, std::move(endDescription)};
}

void CheckExpirations() {
  std::lock_guard lock(SpanningEventsLock);
  const DateTime now = ReportingClock::Now();
  std::vector<std::string> expired;
  for (const auto& [key, expiry] : DictSpanningEventExpirations) {
    // An event whose expiry equals the current time stays open until a later pass.
    if (expiry >= now) continue;
    const auto start = DictSpanningEventStartParameters.find(key);
    if (start == DictSpanningEventStartParameters.end()) continue;
    // Measured from the first start to the expiry, not to now. An event started at 0 s without an
    // expiry and started again at 10 s with 30 expires at 40 s and reports "Timeout after 40",
    // however late this pass runs.
    const double seconds = std::chrono::duration<double>(expiry - start->second.time).count();
    QueueSpanningEvents().Enqueue(
        ClosedRecord(key, start->second, "", start->second.time - kOneDay, "Timeout after " + DeviceNumber(seconds)));
    // Keys are only collected here; erasing the entry being visited would invalidate the iterator
    // of the loop.
    expired.push_back(key);
  }
  for (const std::string& key : expired) {
    DictSpanningEventStartParameters.erase(key);
    DictSpanningEventExpirations.erase(key);
  }
}

void SendBatch(std::vector<KelvorInGameOneTimeEventDto> oneTime, std::vector<KelvorInGameSpanningEventDto> spanning) {
  // Counted outside the try block so that the handler can name the size of the lost batch.
  const size_t count = oneTime.size() + spanning.size();
  try {
    KelvorInGameEventDto batch;
    batch.AppId = _appID;
    batch.UserId = _playerId;
    batch.Level = _level.load();
    for (const auto& record : oneTime) batch.OneTimeEvents.push_back(record.ToRecordText());
    for (const auto& record : spanning) batch.SpanningEvents.push_back(record.ToRecordText());
    detail::PostToEventServer(KelvorInGameEventManager::kPath, KelvorInGameEventManager::Token, batch.ToJson());
  } catch (const std::exception& e) {
    // The records have left the queues: the batch is lost, and the game goes on.
    engine::Log::Warning("InGameEvents: a batch of " + std::to_string(count) + " records was dropped: " + e.what());
  }
}

// Empties both queues into local vectors before anything is built or posted, so one pass makes at
// most one batch however many records wait.
void Consume() {
  std::vector<KelvorInGameOneTimeEventDto> oneTime;
  std::vector<KelvorInGameSpanningEventDto> spanning;
  KelvorInGameOneTimeEventDto oneTimeRecord;
  while (QueueOneTimeEvents().TryDequeue(oneTimeRecord)) oneTime.push_back(std::move(oneTimeRecord));
  KelvorInGameSpanningEventDto spanningRecord;
  while (QueueSpanningEvents().TryDequeue(spanningRecord)) spanning.push_back(std::move(spanningRecord));
  // Nothing is posted for two empty queues, as at a quit with no events left.
  if (!oneTime.empty() || !spanning.empty()) SendBatch(std::move(oneTime), std::move(spanning));
}

void RecordOneTime(std::string_view key, std::string_view value, std::string_view description) {
  InitializeIfNeeded();
  // The time is taken at recording, so waiting in the queue does not shift it.
  QueueOneTimeEvents().Enqueue(
      {std::string(key), std::string(value), ReportingClock::Now(), std::string(description)});
}

void RecordLevelEvent(std::string_view name, std::string_view value) {
  // Taken before the record is queued so that a batch carries the level of its latest level event.
  _level = StoredCurrentLevel();
  RecordOneTime(name, value, {});
}

}  // namespace

std::string KelvorInGameEventManager::Token;
std::atomic<bool> KelvorInGameEventManager::ShouldStop{false};

void KelvorInGameEventManager::LevelStarted(std::string_view eventValue) { RecordLevelEvent(LEVEL_STARTED, eventValue); }
void KelvorInGameEventManager::LevelCompleted(std::string_view eventValue) {
  RecordLevelEvent(LEVEL_COMPLETED, eventValue);
}
void KelvorInGameEventManager::LevelFailed(std::string_view eventValue) { RecordLevelEvent(LEVEL_FAILED, eventValue); }

void KelvorInGameEventManager::EventHappened(std::string_view eventKey, std::string_view eventValue,
                                             std::string_view eventDescription) {
  RecordOneTime(eventKey, eventValue, eventDescription);
}

void KelvorInGameEventManager::EventStarted(std::string_view eventKey, std::string_view eventStartValue,
                                            std::string_view eventStartDescription, int expiresAfterXSeconds) {
  InitializeIfNeeded();
  // Held for the whole call, so no expiry check or finish can come between setting the start and
  // setting its expiry.
  std::lock_guard lock(SpanningEventsLock);
  const DateTime now = ReportingClock::Now();
  if (DictSpanningEventStartParameters.find(eventKey) == DictSpanningEventStartParameters.end()) {
    DictSpanningEventStartParameters.emplace(
        std::string(eventKey), SpanningStart{std::string(eventStartValue), std::string(eventStartDescription), now});
  }
  // The expiry counts from this call, even if the event was opened earlier. Zero or a negative
  // number sets none, and an expiry already set is not extended.
  if (expiresAfterXSeconds > 0 && DictSpanningEventExpirations.find(eventKey) == DictSpanningEventExpirations.end()) {
    DictSpanningEventExpirations.emplace(std::string(eventKey), now + std::chrono::seconds(expiresAfterXSeconds));
  }
}

void KelvorInGameEventManager::EventFinished(std::string_view eventKey, std::string_view eventEndValue,
                                             std::string_view eventEndDescription) {
  InitializeIfNeeded();
  std::lock_guard lock(SpanningEventsLock);
  const auto start = DictSpanningEventStartParameters.find(eventKey);
  if (start == DictSpanningEventStartParameters.end()) return;
  // Must come before the erase: the key and start values are read through the iterator that the
  // erase invalidates.
  QueueSpanningEvents().Enqueue(ClosedRecord(start->first, start->second, std::string(eventEndValue),
                                             ReportingClock::Now(), std::string(eventEndDescription)));
  DictSpanningEventStartParameters.erase(start);
  // A leftover expiry would be taken over by the next event with this key and could close it
  // early.
  if (const auto expiry = DictSpanningEventExpirations.find(eventKey); expiry != DictSpanningEventExpirations.end()) {
    DictSpanningEventExpirations.erase(expiry);
  }
}

void KelvorInGameEventManager::ForceAllEventsToFinish(std::string_view endValue, std::string_view endDescription) {
  {
    std::lock_guard lock(SpanningEventsLock);
    for (const auto& [key, start] : DictSpanningEventStartParameters) {
      QueueSpanningEvents().Enqueue(
          ClosedRecord(key, start, std::string(endValue), start.time - kOneDay, std::string(endDescription)));
    }
    DictSpanningEventStartParameters.clear();
    DictSpanningEventExpirations.clear();
  }
  // Runs after the inner block has released the lock, so other threads can open and finish events
  // while the batch is built and posted.
  Consume();
}

// Only raises the flag: records already queued stay there, and recording goes on working.
void KelvorInGameEventManager::StopImmediately() { ShouldStop = true; }

bool KelvorInGameEventManager::LoopQueues() {
  // Comes before the emptiness test, because a timed-out event is queued here and can then leave
  // in this same pass.
  CheckExpirations();
  // Before the first recording the player id is not loaded, so a batch could not name its user.
  if (!_initialized.load(std::memory_order_acquire)) return true;
  if (QueueOneTimeEvents().IsEmpty() && QueueSpanningEvents().IsEmpty()) return true;
  Consume();
  return false;
}

int32_t KelvorInGameEventManager::Level() { return _level.load(); }

// Read when a batch is built, so records that are already queued go out under the new id.
void KelvorInGameEventManager::SetAppId(std::string_view appID) { _appID = std::string(appID); }

void KelvorInGameEventManager::ResetForTests() {
  std::lock_guard lock(SpanningEventsLock);
  QueueOneTimeEvents().Clear();
  QueueSpanningEvents().Clear();
  DictSpanningEventStartParameters.clear();
  DictSpanningEventExpirations.clear();
  // Makes the next recording read the player id and level from the stored settings again.
  _initialized = false;
  _appID.clear();
  _playerId.clear();
  _level = 0;
  Token.clear();
  ShouldStop = false;
}

}  // namespace KelvorCore::Scripts
