/*
 * Fans each level event out to Prefs, the analytics package and the in-game event reporter; a
 * completed level then runs the review check and, last, the interstitial check. Custom events take
 * a separate path through SendCustom, which attaches a level number from the saved record. The
 * record, its save call and the interstitial player are reached through hooks installed from
 * outside, and an empty hook simply turns its step off. Calls to the Sdk are skipped while none
 * runs, but the rest of the event still happens.
 */
#include "game/monetization/PublisherEvents.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "game/monetization/AndroidReviewer.h"
#include "game/monetization/AttributionKeys.h"
#include "game/monetization/DefaultValueKeys.h"
#include "game/monetization/MonetizationEventKeys.h"
#include "game/monetization/PublisherExtension.h"
#include "game/monetization/RemoteKeys.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "sdk/Sdk.h"

namespace Game::GenericSystems::MonetizationSystems {
namespace {

using KelvorCore::Scripts::ActiveSaveData;
using KelvorCore::Scripts::KelvorInGameEventManager;

// Both start empty and are emptied again by ResetForTests, so the code below tests a hook before
// calling it.
PublisherEvents::ProgressAccess g_progress;
std::function<void()> g_playInterAd;

// Asks the hook afresh on each call instead of keeping the pointer, so a record that is replaced
// or goes away is not used stale.
ActiveSaveData* SavedRecord() { return g_progress.record ? g_progress.record() : nullptr; }

// The running Sdk, or nullptr with a warning the first time: without it nothing reaches the
// publisher, which a test or a tool may want but the game never does.
sdk::Sdk* Vendor() {
  // Looked up on each call, so an Sdk that starts later is picked up. The warned flag is not
  // cleared by ResetForTests and lasts for the process.
  sdk::Sdk* vendor = sdk::Sdk::Current();
  static bool warned = false;
  if (vendor == nullptr && !warned) {
    warned = true;
    engine::Log::Warning("PublisherEvents: no publisher packages are running; events are not sent");
  }
  return vendor;
}

void SendCustom(std::string_view name, const std::optional<KelvorParams>& param, bool decreaseLevel) {
  if (name.empty()) {
    engine::Log::Warning("PublisherEvents: an event without a name is not sent");
    return;
  }
  const ActiveSaveData* record = SavedRecord();
  // With a saved levelNumber of 7 the event carries 8, or 7 when decreaseLevel is set; with no
  // record it carries -1 either way.
  const int32_t level = record == nullptr ? -1 : (decreaseLevel ? record->levelNumber : record->levelNumber + 1);
  if (sdk::Sdk* vendor = Vendor()) {
    vendor->analytics().CustomEvent(name, level, param ? param->ConvertToParams() : sdk::EventParams{});
  }
}

}  // namespace

void PublisherEvents::SetProgressAccess(ProgressAccess access) { g_progress = std::move(access); }

void PublisherEvents::SetInterstitialPlayer(std::function<void()> playInterAd) { g_playInterAd = std::move(playInterAd); }

// One vendor pointer serves both the analytics call and the milestone lookup. The lookup needs an
// exact match: level 20 tracks its token, level 21 tracks nothing. Nothing here remembers a sent
// milestone, so starting level 20 again tracks it again.
void PublisherEvents::LevelStarted(int32_t levelIndex) {
  StoreCurrentLevel(levelIndex);
  sdk::Sdk* vendor = Vendor();
  if (vendor != nullptr) vendor->analytics().LevelStarted(levelIndex);
  KelvorInGameEventManager::LevelStarted();
  const auto& milestones = AttributionDict();
  if (const auto it = milestones.find(levelIndex); it != milestones.end() && vendor != nullptr) {
    vendor->attribution().TrackEvent(it->second);
  }
}

void PublisherEvents::LevelCompleted(int32_t levelIndex) {
  StoreCurrentLevel(levelIndex);
  if (sdk::Sdk* vendor = Vendor()) vendor->analytics().LevelCompleted(levelIndex);
  KelvorInGameEventManager::LevelCompleted();
  // The review check goes first, so its mark on the record is saved before an interstitial is
  // asked for.
  RateUsCheck(levelIndex);
  InterstitialCheck(levelIndex);
}

void PublisherEvents::LevelFailed(int32_t levelIndex) {
  StoreCurrentLevel(levelIndex);
  KelvorInGameEventManager::LevelFailed();
  if (sdk::Sdk* vendor = Vendor()) vendor->analytics().LevelFailed(levelIndex);
}

void PublisherEvents::KelvorEvent(std::string_view key, const std::optional<KelvorParams>& param, bool decreaseLevel) {
  SendCustom(key, param, decreaseLevel);
}

void PublisherEvents::KelvorEventDebug(std::string_view key, const std::optional<KelvorParams>& param,
                                       bool decreaseLevel) {
  // Tested before the prefixed name is built, so a disabled debug event costs only the setting
  // read.
  if (!PublisherExtension::GetRemoteBool(RemoteKeys::EnableAdsDebug, DefaultValueKeys::EnableAdsDebug)) return;
  SendCustom("DEBUG_" + std::string(key), param, decreaseLevel);
}

int32_t PublisherEvents::ReviewShowLevelNumber() {
  return PublisherExtension::GetRemoteInt(RemoteKeys::StoreReviewShowLevelNumber,
                                          DefaultValueKeys::StoreReviewShowLevelNumber);
}

bool PublisherEvents::EnableInterAdOnLevelCompleted() {
  return PublisherExtension::GetRemoteBool(RemoteKeys::EnableInterAdOnLevelCompleted,
                                           DefaultValueKeys::EnableInterAdOnLevelCompleted);
}

int32_t PublisherEvents::InterAdStartLevelNumber() {
  return PublisherExtension::GetRemoteInt(RemoteKeys::InterAdStartLevelNumber, DefaultValueKeys::InterAdStartLevelNumber);
}

bool PublisherEvents::EnableInterAdOnNextButtonClicked() {
  return PublisherExtension::GetRemoteBool(RemoteKeys::EnableInterAdOnNextLevelButtonClicked,
                                           DefaultValueKeys::EnableInterAdOnNextLevelButtonClicked);
}

const std::map<int32_t, std::string_view>& PublisherEvents::AttributionDict() {
  // Built at the first call and shared from then on; the keys are the same 1-based level numbers
  // that LevelStarted receives.
  static const std::map<int32_t, std::string_view> dict = {
      {10, AttributionKeys::AttributionLevel10}, {20, AttributionKeys::AttributionLevel20},
      {30, AttributionKeys::AttributionLevel30}, {40, AttributionKeys::AttributionLevel40},
      {50, AttributionKeys::AttributionLevel50}};
  return dict;
}

void PublisherEvents::ResetForTests() {
  g_progress = {};
  g_playInterAd = {};
}

// The event reporter reads it when it is told of the level event, so it is written first.
void PublisherEvents::StoreCurrentLevel(int32_t levelIndex) {
  engine::Prefs::Default().SetInt(KelvorInGameEventManager::CurrentLevelKey, levelIndex);
}

// With n = 5, completing level 5 prompts even if ratingPopupShown is already set, while level 8
// prompts only when a record exists and the flag is still false. The later levels catch players
// who passed n without being asked.
void PublisherEvents::RateUsCheck(int32_t levelIndex) {
  const int32_t n = ReviewShowLevelNumber();
  ActiveSaveData* record = SavedRecord();
  // Without a record nothing says whether the prompt ran before, so only level n itself asks.
  const bool prompt = levelIndex == n || (levelIndex > n && record != nullptr && !record->ratingPopupShown);
  if (!prompt) return;
  KelvorEvent(MonetizationEventKeys::RateUs, std::nullopt, false);
  engine::GameObject::Create("AndroidReviewer").AddComponent<AndroidReviewer>().StartReview();
  if (record == nullptr) return;
  // Marked as soon as the review is started, whatever comes of it, and saved at once so that later
  // levels do not prompt again after a restart.
  record->ratingPopupShown = true;
  if (g_progress.save) g_progress.save();
}

void PublisherEvents::InterstitialCheck(int32_t levelIndex) {
  // The start level is inclusive: with a start of 4, completing level 4 already plays an ad. The
  // player hook is tested last and may be empty, in which case nothing plays.
  if (EnableInterAdOnLevelCompleted() && levelIndex >= InterAdStartLevelNumber() && g_playInterAd) g_playInterAd();
}

}  // namespace Game::GenericSystems::MonetizationSystems
