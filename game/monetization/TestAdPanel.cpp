/*
 * Plays the part of the ad network's screen: the network calls PresentAd, Update counts the
 * seconds down, and a button press ends the ad and reports to the network how it ended. Refresh
 * derives the label, the buttons and the banner strip from the open request and the time left, so
 * the other methods change state and let it redraw. The open request doubles as the flag that an
 * ad is showing. With no Sdk running, the network calls are skipped.
 */
#include "game/monetization/TestAdPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "sdk/Sdk.h"

namespace Game::GenericSystems::MonetizationSystems {

KV_COMPONENT(TestAdPanel, "TestAdPanel", KV_FIELD(strings), KV_FIELD(adPanel), KV_FIELD(formatText),
             KV_FIELD(countdownText), KV_FIELD(closeButton), KV_FIELD(skipButton), KV_FIELD(adBody),
             KV_FIELD(bannerStrip), KV_FIELD(bannerButton))

namespace {
sdk::PendraAds* Network() {
  sdk::Sdk* vendor = sdk::Sdk::Current();
  return vendor == nullptr ? nullptr : &vendor->ads();
}

// `pattern` with its "{}" replaced by `value`.
std::string Format(std::string pattern, const std::string& value) {
  // Replaces the first "{}" only; a pattern without one comes back unchanged.
  if (const size_t at = pattern.find("{}"); at != std::string::npos) pattern.replace(at, 2, value);
  return pattern;
}
}  // namespace

void TestAdPanel::Start() {
  auto table = KelvorCore::Scripts::StringTable::Load(strings);
  // A table that fails to load is logged and the panel carries on, with Text showing the keys
  // themselves.
  if (table) {
    _table = table.value();
  } else {
    engine::Log::Error("TestAdPanel: " + table.ErrorText());
  }
  // Registers only when the network has no presenter yet, so a second panel does not displace the
  // first.
  if (sdk::PendraAds* network = Network(); network != nullptr && network->presenter() == nullptr) {
    network->SetPresenter(this);
    _registered = true;
  }
  _buttons.Connect(closeButton, [this] {
    // The two handlers split on the time left: closing counts as watched only at zero, skipping as
    // closed early only above it. Without an open ad neither does anything.
    if (_open && _secondsLeft <= 0.0f) Close(sdk::AdViewEnd::Watched);
  });
  _buttons.Connect(skipButton, [this] {
    if (_open && _secondsLeft > 0.0f) Close(sdk::AdViewEnd::ClosedEarly);
  });
  _buttons.Connect(adBody, [] {
    if (sdk::PendraAds* network = Network()) network->ClickAd();
  });
  _buttons.Connect(bannerButton, [] {
    if (sdk::PendraAds* network = Network()) network->ClickBanner();
  });
  if (auto* panel = adPanel.get()) panel->SetActive(false);
  Refresh();
}

void TestAdPanel::OnDestroy() {
  _buttons.Clear();
  // Withdraws only its own registration; a presenter set by someone else since then stays in
  // place.
  if (sdk::PendraAds* network = Network(); network != nullptr && _registered && network->presenter() == this) {
    network->SetPresenter(nullptr);
  }
}

std::string TestAdPanel::Text(std::string_view key) const {
  if (_table) {
    if (auto text = _table->Find(key)) return *text;
  }
  return std::string(key);
}

void TestAdPanel::PresentAd(const sdk::AdViewRequest& request) {
  _open = request;
  _secondsLeft = request.seconds;
  // No real second equals -1, so the Refresh below writes the label for the new ad, even if the
  // last one ended on the same number or this one lasts 0 seconds.
  _shownSeconds = -1;
  if (auto* panel = adPanel.get()) panel->SetActive(true);
  if (auto* label = formatText.get()) {
    label->text = Text(request.format == sdk::AdFormat::Rewarded ? "ad.rewarded" : "ad.interstitial");
  }
  Refresh();
}

void TestAdPanel::DismissAd() {
  _open.reset();
  if (auto* panel = adPanel.get()) panel->SetActive(false);
}

void TestAdPanel::Close(sdk::AdViewEnd end) {
  // Cleared before the network is told, so an ad presented from within CloseAd would not be
  // dismissed by this call.
  DismissAd();
  if (sdk::PendraAds* network = Network()) network->CloseAd(end);
}

void TestAdPanel::Update() {
  if (_open && _secondsLeft > 0.0f) {
    // Unscaled time keeps the countdown running while the game's time scale is 0. The floor at 0
    // makes the last step land exactly on the finished state.
    _secondsLeft = std::max(0.0f, _secondsLeft - engine::Time::unscaledDeltaTime());
  }
  Refresh();
}

void TestAdPanel::Refresh() {
  // Handled before the early return because the banner is shown or hidden independently of a
  // full-screen ad.
  if (auto* strip = bannerStrip.get()) {
    sdk::PendraAds* network = Network();
    const bool shown = network != nullptr && network->IsBannerShown();
    if (strip->activeSelf() != shown) strip->SetActive(shown);
  }
  if (!_open) return;
  const bool rewarded = _open->format == sdk::AdFormat::Rewarded;
  const bool counting = _secondsLeft > 0.0f;
  // The label is written when the second it shows changes, not every frame of the ad.
  const int seconds = counting ? static_cast<int>(std::ceil(_secondsLeft)) : 0;
  // Rounded up, so 4.2 seconds left reads 5 and 0.3 reads 1; 0 is reached only when the countdown
  // is over and the text changes to the finished one.
  if (auto* label = countdownText.get(); label != nullptr && seconds != _shownSeconds) {
    label->text = counting ? Format(Text(rewarded ? "ad.countdown.rewarded" : "ad.countdown.interstitial"),
                                    std::to_string(seconds))
                           : Text(rewarded ? "ad.done.rewarded" : "ad.done.interstitial");
    _shownSeconds = seconds;
  }
  // The two buttons are opposites: close stays visible but can be pressed only after the
  // countdown, while skip exists only during it.
  if (auto* close = closeButton.get()) close->interactable = !counting;
  if (auto* skip = skipButton.get(); skip != nullptr && skip->gameObject().activeSelf() != counting) {
    skip->gameObject().SetActive(counting);
  }
}

}  // namespace Game::GenericSystems::MonetizationSystems
