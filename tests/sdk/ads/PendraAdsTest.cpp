// The simulated ad network: start-up delay, loads with their fill, shows through a presenter or
// by themselves, the forced modes, and a settings file read with clear errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/TempFolder.h"
#include "sdk/ads/PendraAds.h"

namespace {

using sdk::AdsSettings;
using sdk::PendraAds;
using Log = std::vector<std::string>;

// Nine lowercase hexadecimal digits, the form Init accepts. The bad keys tested below break it by
// length, by case or by a letter outside a to f.
constexpr const char* kKey = "1b7d3e9fa";

// Every notification of the package and its hub, one line each, in the order raised.
struct Recorder {
  Log lines;
  // The subscribed lambdas hold this object's address, so a Recorder must stay where it was built
  // for as long as the ads object is ticked.
  explicit Recorder(PendraAds& ads) {
    auto add = [this](std::string line) { lines.push_back(std::move(line)); };
    ads.OnSdkInitializedEvent.Subscribe([add] { add("init"); });
    ads.OnAdLoadedEvent.Subscribe([add] { add("banner loaded"); });
    ads.OnAdFailedEvent.Subscribe([add](const std::string& u, const std::string& e) { add("banner failed " + u + " " + e); });
    ads.OnAdClickedEvent.Subscribe([add] { add("banner clicked"); });
    ads.OnInterstitialLoadedEvent.Subscribe([add](const std::string& u) { add("inter loaded " + u); });
    ads.OnInterstitialFailedEvent.Subscribe([add](const sdk::AdErrorInfo& e) { add("inter failed " + std::to_string(e.code)); });
    ads.OnInterstitialDismissedEvent.Subscribe([add] { add("inter dismissed"); });
    ads.OnInterstitialExpiredEvent.Subscribe([add](const std::string& u) { add("inter expired " + u); });
    ads.OnInterstitialShownEvent.Subscribe([add] { add("inter shown"); });
    ads.OnInterstitialClickedEvent.Subscribe([add] { add("inter clicked"); });
    ads.OnRewardedVideoLoadedEvent.Subscribe([add](const std::string& u) { add("rewarded loaded " + u); });
    ads.OnRewardedVideoFailedEvent.Subscribe([add](const std::string& u, const std::string& e) { add("rewarded failed " + u + " " + e); });
    ads.OnRewardedVideoExpiredEvent.Subscribe([add](const std::string& u) { add("rewarded expired " + u); });
    ads.OnRewardedVideoShownEvent.Subscribe([add] { add("rewarded shown"); });
    ads.OnRewardedVideoClickedEvent.Subscribe([add] { add("rewarded clicked"); });
    ads.OnRewardedVideoFailedToPlayEvent.Subscribe([add] { add("rewarded failed to play"); });
    ads.OnRewardedVideoReceivedRewardEvent.Subscribe(
        [add](const sdk::RewardPlacement& p) { add("rewarded received " + p.name + " " + std::to_string(p.amount)); });
    ads.OnRewardedVideoClosedEvent.Subscribe([add] { add("rewarded closed"); });
    ads.hub().OnInterstitialAdOpenedEvent.Subscribe([add] { add("hub inter opened"); });
    ads.hub().OnInterstitialAdClosedEvent.Subscribe([add] { add("hub inter closed"); });
    ads.hub().OnRewardedVideoAdOpenedEvent.Subscribe([add] { add("hub rewarded opened"); });
    ads.hub().OnRewardedVideoAdClosedEvent.Subscribe([add] { add("hub rewarded closed"); });
    // The result callback writes to the same list as the events, so the tests can check that the
    // result comes after the closing notifications.
    ads.SetRewardedResultCallback([add](int32_t r) { add("result " + std::to_string(r)); });
  }
  // Hands over the lines and leaves the list empty, so each check sees only what was raised since
  // the previous Take.
  Log Take() { return std::exchange(lines, {}); }
};

// Stands in for the window that shows an ad. It only keeps the requests and counts the dismissals;
// it never ends an ad, so an end comes either from the ad's own timer or from a CloseAd call in
// the test.
struct FakePresenter : sdk::AdPresenter {
  std::vector<sdk::AdViewRequest> presented;
  int dismissed = 0;
  void PresentAd(const sdk::AdViewRequest& request) override { presented.push_back(request); }
  void DismissAd() override { ++dismissed; }
};

// Short, distinct times that the tests build on: the start is done at 1.0 s and the first loads
// 0.5 s later, at 1.5 s. That is why many tests advance 1.6 s before they show anything.
AdsSettings Quick() {
  AdsSettings s;
  s.initDelaySeconds = 1.0f;
  s.loadSeconds = 0.5f;
  s.retrySeconds = 2.0f;
  s.rewardedSeconds = 5.0f;
  s.interstitialSeconds = 3.0f;
  return s;
}

// Ticks in small steps, as frames would. The margin of 1e-4 absorbs rounding in the summed floats:
// for 0.9 s in steps of 0.1 the sum after nine steps may fall just short of 0.9, and without the
// margin a tenth tick would slip in.
void Advance(PendraAds& ads, float seconds, float step = 0.1f) {
  for (float t = 0; t < seconds - 1e-4f; t += step) ads.Tick(step);
}

TEST(PendraAds, StartsAfterItsDelayThenLoadsBothFullScreenFormats) {
  PendraAds ads(Quick());
  Recorder r(ads);
  ads.Init(kKey);
  // 0.9 s stays below the 1.0 s delay, and the next 0.2 s crosses it. The loads begin only then,
  // so they need a further 0.5 s, which the last advance of 0.6 s covers.
  Advance(ads, 0.9f);
  EXPECT_TRUE(r.Take().empty());
  EXPECT_FALSE(ads.IsInitialized());
  Advance(ads, 0.2f);
  EXPECT_EQ(r.Take(), Log{"init"});
  EXPECT_FALSE(ads.IsRewardedAvailable());
  Advance(ads, 0.6f);
  EXPECT_EQ(r.Take(), (Log{"inter loaded interstitial", "rewarded loaded rewarded"}));
  EXPECT_TRUE(ads.IsInterstitialReady());
  EXPECT_TRUE(ads.IsRewardedAvailable());
}

TEST(PendraAds, RejectsABadKeyAndAFailingStartWithoutStarting) {
  // In order: empty, uppercase, one digit short, one digit too long, and the right length with a g
  // in it.
  for (const char* key : {"", "1B7D3E9FA", "1b7d3e9f", "1b7d3e9fa0", "1b7d3e9fg"}) {
    PendraAds ads(Quick());
    EXPECT_THROW(ads.Init(key), std::invalid_argument) << key;
    // Running well past the 1 s delay shows that a rejected Init leaves no start pending.
    Advance(ads, 2.0f);
    EXPECT_FALSE(ads.IsInitialized()) << key;
  }
  AdsSettings failing = Quick();
  failing.initFails = true;
  PendraAds ads(failing);
  // A start that fails with a good key throws a different type than a bad key does, so a caller
  // can tell the two apart.
  EXPECT_THROW(ads.Init(kKey), std::runtime_error);
  Advance(ads, 2.0f);
  EXPECT_FALSE(ads.IsInitialized());
}

TEST(PendraAds, AHeadlessRewardedAdRunsItsLengthInUnscaledTimeAndEndsByItself) {
  PendraAds ads(Quick());
  ads.SetClosesByItself(true);
  FakePresenter presenter;
  ads.SetPresenter(&presenter);
  Recorder r(ads);
  ads.Init(kKey);
  Advance(ads, 1.6f);
  // Drops the start and load lines, which are not the subject here.
  r.Take();
  ads.ShowRewarded();
  EXPECT_TRUE(r.Take().empty()) << "a show is delivered at a later tick";
  ads.Tick(0.1f);
  EXPECT_EQ(r.Take(), (Log{"hub rewarded opened", "rewarded shown"}));
  ASSERT_EQ(presenter.presented.size(), 1u);
  EXPECT_EQ(presenter.presented[0].format, sdk::AdFormat::Rewarded);
  EXPECT_FLOAT_EQ(presenter.presented[0].seconds, 5.0f);
  EXPECT_TRUE(presenter.presented[0].closesByItself);
  EXPECT_FALSE(ads.IsRewardedAvailable()) << "one ad at a time";
  // The ad opened in the tick above and lasts 5.0 s. After 4.9 s it must still be open, and after
  // 5.1 s it must have ended.
  Advance(ads, 4.9f);
  EXPECT_TRUE(r.Take().empty());
  Advance(ads, 0.2f);
  EXPECT_EQ(presenter.dismissed, 1);
  // The reward comes before the closing lines and the result comes last. The results seen in these
  // tests are 2 for an ad watched to its end, 1 for one closed early and 0 for one that failed to
  // play.
  EXPECT_EQ(r.Take(), (Log{"rewarded received DefaultRewardedVideo 1", "rewarded closed", "hub rewarded closed",
                           "result 2"}));
  // The replacement takes the same 0.5 s to load as the first ad did.
  Advance(ads, 0.6f);
  EXPECT_EQ(r.Take(), Log{"rewarded loaded rewarded"}) << "a shown ad is replaced";
}

TEST(PendraAds, InAWindowThePlayerEndsTheAdThroughThePresenter) {
  PendraAds ads(Quick());
  FakePresenter presenter;
  ads.SetPresenter(&presenter);
  Recorder r(ads);
  ads.Init(kKey);
  Advance(ads, 1.6f);
  r.Take();
  struct Case {
    sdk::AdViewEnd end;
    Log expected;
  };
  // Both ends run on the same ads object, so the second case also proves that an ad closed early
  // leaves the next one working.
  for (const Case& c : {Case{sdk::AdViewEnd::ClosedEarly, {"rewarded closed", "hub rewarded closed", "result 1"}},
                        Case{sdk::AdViewEnd::Watched,
                             {"rewarded received DefaultRewardedVideo 1", "rewarded closed", "hub rewarded closed",
                              "result 2"}}}) {
    ASSERT_TRUE(ads.IsRewardedAvailable());
    ads.ShowRewarded();
    ads.Tick(0.1f);
    EXPECT_FALSE(presenter.presented.back().closesByItself);
    r.Take();
    // Six times the ad's 5 s length. Without SetClosesByItself the length alone must not end the
    // ad.
    Advance(ads, 30.0f);
    EXPECT_TRUE(r.Take().empty()) << "nobody closed it yet";
    // The click is made before the close and must also be reported before it, although both are
    // read after the same tick.
    ads.ClickAd();
    ads.CloseAd(c.end);
    ads.Tick(0.1f);
    Log expected{"rewarded clicked"};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(r.Take(), expected);
    // Leaves time for the 0.5 s reload, because the next case asserts that a rewarded ad is
    // available.
    Advance(ads, 0.6f);
    r.Take();
  }
  // An interstitial closes the same way, without a result.
  ads.ShowInterstitial();
  ads.Tick(0.1f);
  EXPECT_EQ(r.Take(), (Log{"hub inter opened", "inter shown"}));
  // Even with Watched as its end, an interstitial gives neither a reward line nor a result.
  ads.CloseAd(sdk::AdViewEnd::Watched);
  ads.Tick(0.1f);
  EXPECT_EQ(r.Take(), (Log{"inter dismissed", "hub inter closed"}));
}

TEST(PendraAds, ForcedModesReachEveryPath) {
  // One forced mode with the lines expected after the first loads and after a show. An empty
  // afterShow means that no show takes place.
  struct Case {
    const char* mode;
    Log afterLoad;
    Log afterShow;
  };
  const Case cases[] = {
      {"always-fill", {"inter loaded interstitial", "rewarded loaded rewarded"},
       {"hub rewarded opened", "rewarded shown", "rewarded received DefaultRewardedVideo 1", "rewarded closed",
        "hub rewarded closed", "result 2"}},
      {"no-fill", {"inter failed 204", "rewarded failed rewarded No fill"}, {}},
      {"skip", {"inter loaded interstitial", "rewarded loaded rewarded"},
       {"hub rewarded opened", "rewarded shown", "rewarded closed", "hub rewarded closed", "result 1"}},
      {"fail", {"inter loaded interstitial", "rewarded loaded rewarded"}, {"rewarded failed to play", "result 0"}},
  };
  for (const Case& c : cases) {
    AdsSettings settings = Quick();
    // Half the fill rate that Quick() leaves in place, so that always-fill has something to
    // override.
    settings.rewardedFillRate = 0.5f;
    ASSERT_TRUE(settings.ApplyMode(c.mode));
    PendraAds ads(settings);
    ads.SetClosesByItself(true);
    Recorder r(ads);
    ads.Init(kKey);
    Advance(ads, 1.6f);
    Log loaded = r.Take();
    // Every mode starts up normally, so the first line is always the start and only the load lines
    // are compared.
    loaded.erase(loaded.begin());  // init
    EXPECT_EQ(loaded, c.afterLoad) << c.mode;
    // Under no-fill nothing is available, so the show is skipped and the filtered log must come
    // out empty.
    if (ads.IsRewardedAvailable()) ads.ShowRewarded();
    // The show is delivered one tick late, at 0.1 s, and runs for 5.0 s, so 5.2 s covers it up to
    // its result.
    Advance(ads, 5.2f);
    Log shown = r.Take();
    // Only the show's own notifications, not the reloads and retries around it.
    std::erase_if(shown, [](const std::string& l) { return l.find("loaded") != l.npos || l.find("No fill") != l.npos ||
                                                          l.find("inter failed") != l.npos; });
    EXPECT_EQ(shown, c.afterShow) << c.mode;
  }
  // An unknown mode is refused and leaves the fill rate as it was.
  AdsSettings unchanged = Quick();
  EXPECT_FALSE(unchanged.ApplyMode("sometimes"));
  EXPECT_FLOAT_EQ(unchanged.rewardedFillRate, 1.0f);
}

TEST(PendraAds, AnUnfilledLoadIsRetriedAndALoadedAdExpires) {
  AdsSettings settings = Quick();
  // A rate of 0 makes every interstitial load fail, while rewarded ads keep loading. One run can
  // thus show the retry and the expiry side by side.
  settings.interstitialFillRate = 0.0f;
  settings.expireSeconds = 10.0f;
  PendraAds ads(settings);
  Recorder r(ads);
  ads.Init(kKey);
  Advance(ads, 1.6f);
  EXPECT_EQ(r.Take(), (Log{"init", "inter failed 204", "rewarded loaded rewarded"}));
  // The load failed at about 1.5 s, waits 2.0 s and takes another 0.5 s, so the second failure
  // comes at about 4.0 s. This advance stops at 4.1 s, which leaves room for exactly one retry.
  Advance(ads, 2.5f);
  EXPECT_EQ(r.Take(), Log{"inter failed 204"}) << "retried after retrySeconds";
  // Runs on to about 12.1 s. The rewarded ad loaded at about 1.5 s expires at about 11.5 s, and
  // its replacement is in 0.5 s later.
  Advance(ads, 8.0f);
  Log rewarded = r.Take();
  // Keeps the lines that begin with "rewarded", as interstitial failures go on arriving in the
  // meantime.
  std::erase_if(rewarded, [](const std::string& l) { return l.rfind("rewarded", 0) != 0; });
  EXPECT_EQ(rewarded, (Log{"rewarded expired rewarded", "rewarded loaded rewarded"})) << "10 s after its load";
}

TEST(PendraAds, TheBannerLoadsAfterStartAndCanBeHiddenAndDestroyed) {
  PendraAds ads(Quick());
  Recorder r(ads);
  // A banner asked for before Init is dropped rather than kept for later, so it has to be asked
  // for again below.
  ads.LoadBanner();
  ads.Init(kKey);
  Advance(ads, 1.6f);
  EXPECT_FALSE(ads.IsBannerShown()) << "asked for before the start: nothing";
  r.Take();
  ads.LoadBanner();
  Advance(ads, 0.6f);
  EXPECT_EQ(r.Take(), Log{"banner loaded"});
  EXPECT_TRUE(ads.IsBannerShown());
  ads.ClickBanner();
  ads.Tick(0.1f);
  EXPECT_EQ(r.Take(), Log{"banner clicked"});
  ads.HideBanner();
  EXPECT_FALSE(ads.IsBannerShown());
  // Hiding keeps the loaded banner: it is back at once, with no tick and no second load.
  ads.ShowBanner();
  EXPECT_TRUE(ads.IsBannerShown());
  ads.DestroyBanner();
  EXPECT_FALSE(ads.IsBannerShown());
}

TEST(AdsSettings, ReadsTheFileAndNamesTheFileAndKeyOfEveryProblem) {
  sdk::testing::TempFolder folder;
  folder.Write("ads.json", R"({"initDelaySeconds": 2, "rewardedFillRate": 0.25, "autoResult": "skipped", "seed": 9})");
  auto good = AdsSettings::Load(folder / "ads.json");
  ASSERT_TRUE(good) << good.ErrorText();
  EXPECT_FLOAT_EQ(good->initDelaySeconds, 2.0f);
  EXPECT_FLOAT_EQ(good->rewardedFillRate, 0.25f);
  EXPECT_EQ(good->autoResult, sdk::AdAutoResult::Skipped);
  EXPECT_EQ(good->seed, 9u);

  // Every expected message starts with the full path, followed by the key written as a path inside
  // the JSON, such as /loadSeconds.
  const std::string file = (folder / "ads.json").string();
  struct Case {
    const char* json;
    std::string error;
  };
  // One case for each kind of problem: a rate above 1, a negative time, an unknown key, an unknown
  // word, a wrong type, and a document that is no object. The last has no key to name, so its
  // message goes straight from the file to the problem.
  const Case cases[] = {
      {R"({"rewardedFillRate": 1.5})", file + ": /rewardedFillRate: expected a rate from 0 to 1, not 1.5"},
      {R"({"loadSeconds": -1})", file + ": /loadSeconds: expected a number of seconds, 0 or more, not -1"},
      {R"({"fillRate": 1})", file + ": /fillRate: unknown setting"},
      {R"({"autoResult": "maybe"})", file + ": /autoResult: expected \"finished\" or \"skipped\", not \"maybe\""},
      {R"({"showFails": "yes"})", file + ": /showFails: expected true or false, not \"yes\""},
      {R"([1])", file + ": expected a JSON object"},
  };
  for (const Case& c : cases) {
    // Opening the file for writing empties it first, so each case stands alone under the same
    // name.
    folder.Write("ads.json", c.json);
    auto bad = AdsSettings::Load(folder / "ads.json");
    ASSERT_FALSE(bad) << c.json;
    EXPECT_EQ(bad.ErrorText(), c.error);
  }
  // Text cut off after the colon. Only the file name is looked for in the message, not its exact
  // wording.
  folder.Write("ads.json", "{\"seed\": ");
  auto broken = AdsSettings::Load(folder / "ads.json");
  ASSERT_FALSE(broken);
  EXPECT_NE(broken.ErrorText().find(file), std::string::npos);
  // A missing file is a failed load; it does not quietly give default settings.
  EXPECT_FALSE(AdsSettings::Load(folder / "missing.json"));
}

}  // namespace
