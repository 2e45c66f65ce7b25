#pragma once
// The one door to the publisher: level progression goes to the analytics package and to the
// in-game event reporter, milestone levels to install attribution, custom events with their
// parameters to analytics; a completed level may ask for a store review and an interstitial.
// `levelIndex` is always the 1-based number of the level being played. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string_view>

#include "game/frame/ActiveSaveData.h"
#include "game/monetization/KelvorParams.h"

namespace Game::GenericSystems::MonetizationSystems {

class PublisherEvents {
 public:
  PublisherEvents() = delete;

  // How events reach the saved progress without knowing the game manager, which provides both.
  struct ProgressAccess {
    // The game manager's record, or nullptr when there is no game manager.
    std::function<KelvorCore::Scripts::ActiveSaveData*()> record;
    // Writes the record through the game manager's save manager.
    std::function<void()> save;
  };
  // Set by the game manager when it has its record; an empty access means "no game manager".
  static void SetProgressAccess(ProgressAccess access);
  // Set by the ads manager while it exists; empty means there is none.
  static void SetInterstitialPlayer(std::function<void()> playInterAd);

  static void LevelStarted(int32_t levelIndex);
  // Call before the win save rule: the record still holds the level just won.
  static void LevelCompleted(int32_t levelIndex);
  static void LevelFailed(int32_t levelIndex);

  // Sends a custom event with the saved level number + 1 (the saved number itself when
  // `decreaseLevel`), or -1 without a game manager. An event with an empty key is not sent.
  static void KelvorEvent(std::string_view key, const std::optional<KelvorParams>& param = std::nullopt,
                          bool decreaseLevel = false);
  // As KelvorEvent, named "DEBUG_" + key, only while the remote "v0_enable_ads_debug" is true.
  static void KelvorEventDebug(std::string_view key, const std::optional<KelvorParams>& param = std::nullopt,
                               bool decreaseLevel = false);

  static int32_t ReviewShowLevelNumber();
  static bool EnableInterAdOnLevelCompleted();
  static int32_t InterAdStartLevelNumber();
  static bool EnableInterAdOnNextButtonClicked();

  // Level number to the attribution token tracked when that level starts.
  static const std::map<int32_t, std::string_view>& AttributionDict();

  // Drops the progress access and the interstitial player.
  static void ResetForTests();

 private:
  static void StoreCurrentLevel(int32_t levelIndex);
  static void RateUsCheck(int32_t levelIndex);
  static void InterstitialCheck(int32_t levelIndex);
};

}  // namespace Game::GenericSystems::MonetizationSystems
