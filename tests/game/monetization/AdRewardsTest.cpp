// The pieces that connect game objects to ads: the track's ad trigger point, the object opener
// reward, the popup card adapters, and the game's test-ad panel driven through its own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsTestScene.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/monetization/AdTriggerPoint.h"
#include "game/monetization/IInterAdTriggerTarget.h"
#include "game/monetization/ObjectOpenerAdReward.h"
#include "game/monetization/OfferCardAdReward.h"
#include "game/monetization/TestAdPanel.h"
#include "game/monetization/UpgradeCardAdReward.h"

namespace {

using namespace Game::GenericSystems::MonetizationSystems;
using kv_ads_test::AdsScene;
using Lines = std::vector<std::string>;

class Runner final : public engine::Behaviour, public IInterAdTriggerTarget {};

class AdRewardsTest : public ::testing::Test, public AdsScene {
 protected:
  // A trigger point at z 10 and a kinematic runner at `z` that can be moved through it.
  AdTriggerPoint& TriggerPoint() {
    engine::GameObject& point = engine::GameObject::Create("AdTrigger");
    point.transform().SetPosition({0, 0, 10});
    point.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
    return point.AddComponent<AdTriggerPoint>();
  }
  engine::GameObject& MakeRunner(float z) {
    engine::GameObject& runner = engine::GameObject::Create("Runner");
    runner.transform().SetPosition({0, 0, z});
    runner.AddComponent<engine::BoxCollider>();
    auto& body = runner.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body stays where the test puts it and does not fall
    // between moves.
    body.SetIsKinematic(true);
    body.SetUseGravity(false);
    runner.AddComponent<Runner>();
    return runner;
  }
  // Setting the position only teleports the object. Entering or leaving a trigger is noticed when
  // physics next runs, hence the steps that follow.
  void Move(engine::GameObject& object, float z) {
    object.transform().SetPosition({0, 0, z});
    context.Step(3);
  }
  int Impressions() { return static_cast<int>(Events("inter_ad_impression").size()); }
};

TEST_F(AdRewardsTest, ATriggerPointAsksForAnInterstitialOnlyWhileTheRunnerIsInsideAndAllowed) {
  context.vendor().remoteConfig().AddLayer("test", R"({"mt_enable_inter_ad_on_ad_trigger_point": true})");
  Start();
  AdTriggerPoint& point = TriggerPoint();
  engine::GameObject& runner = MakeRunner(0);
  context.Step();

  Move(runner, 10);
  EXPECT_TRUE(point.IsPlayerTriggered()) << "waiting for the manager's permission";
  Move(runner, 30);
  EXPECT_FALSE(point.IsPlayerTriggered());
  // Permission arrives after the runner has left. A request that was still pending would turn into
  // an ad during the wait below.
  manager()->SetCanTriggerInterAd(true);
  Wait(4.0f);
  EXPECT_EQ(Impressions(), 0) << "leaving the volume cancelled the request at its next check";

  Move(runner, 10);
  Wait(4.0f);
  EXPECT_EQ(Impressions(), 1);
  // The runner is still inside the volume, so it is the ad being shown that cleared the flag, not
  // an exit.
  EXPECT_FALSE(point.IsPlayerTriggered());
}

TEST_F(AdRewardsTest, ATriggerPointIsOffUnlessTheRemoteSwitchIsOn) {
  Start();
  AdTriggerPoint& point = TriggerPoint();
  engine::GameObject& runner = MakeRunner(0);
  // Permission is granted here so that the remote switch is the only condition not met.
  manager()->SetCanTriggerInterAd(true);
  context.Step();
  Move(runner, 10);
  EXPECT_FALSE(point.IsPlayerTriggered());
  Wait(4.0f);
  EXPECT_EQ(Impressions(), 0);
}

// These pointers own nothing. The gate may destroy itself once the ad is over, so `object` and
// `reward` must not be used after that, while the prize and the lock are separate objects that
// remain.
struct Opener {
  engine::GameObject* object;
  ObjectOpenerAdReward* reward;
  engine::GameObject* opened;
  engine::GameObject* closed;
};

Opener MakeOpener(bool dontDestroy) {
  engine::GameObject& gate = engine::GameObject::Create("Gate");
  engine::GameObject& prize = engine::GameObject::Create("Prize");
  // The prize starts hidden and the lock starts shown, so a grant has to change both and a missed
  // one leaves both as they were.
  prize.SetActive(false);
  engine::GameObject& lock = engine::GameObject::Create("Lock");
  auto& reward = gate.AddComponent<ObjectOpenerAdReward>();
  reward.rewardName = "gate";
  reward.openOnPurchase = {engine::Ref<engine::GameObject>(prize)};
  reward.closeOnPurchase = {engine::Ref<engine::GameObject>(lock)};
  reward.dontDestroyObject = dontDestroy;
  return {&gate, &reward, &prize, &lock};
}

TEST_F(AdRewardsTest, AnObjectOpenerOpensAndClosesItsObjectsForAWatchedAdAndGoesAway) {
  Start();
  Opener o = MakeOpener(false);
  int completed = 0;
  o.reward->OnComplete.AddListener([&] { ++completed; });
  // A reference turns false when its object is destroyed, which the plain pointer in the struct
  // could not show.
  const engine::Ref<engine::GameObject> gate(o.object);
  o.reward->CheckAd();
  // Rewarded ads here count down five seconds, so six leave time for the ad to end and its result
  // to arrive.
  Wait(6.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(o.opened->activeSelf());
  EXPECT_FALSE(o.closed->activeSelf());
  EXPECT_FALSE(gate) << "destroyOnPurchase";
}

TEST(ObjectOpenerModes, ASkippedOrFailedAdRemovesTheOfferUnlessItIsKept) {
  struct Case {
    const char* mode;
    bool keep;
  };
  for (const Case& c : {Case{"skip", false}, Case{"fail", false}, Case{"skip", true}}) {
    // A new scene for each case keeps objects and ad state from the previous mode out of the next
    // one.
    AdsScene scene;
    scene.Start(c.mode);
    Opener o = MakeOpener(c.keep);
    int skipped = 0, failed = 0;
    o.reward->OnSkipped.AddListener([&] { ++skipped; });
    o.reward->OnFailed.AddListener([&] { ++failed; });
    const engine::Ref<engine::GameObject> gate(o.object);
    o.reward->CheckAd();
    scene.Wait(6.0f);
    EXPECT_EQ(skipped, std::string(c.mode) == "skip" ? 1 : 0) << c.mode;
    EXPECT_EQ(failed, std::string(c.mode) == "fail" ? 1 : 0) << c.mode;
    EXPECT_FALSE(o.opened->activeSelf()) << c.mode;
    // The offer was not granted in any of these cases, so whether the gate survives depends on
    // `dontDestroyObject` alone.
    EXPECT_EQ(static_cast<bool>(gate), c.keep) << c.mode << " keep " << c.keep;
  }
}

TEST_F(AdRewardsTest, WithoutAnAdsManagerAnObjectOpenerGrantsAtOnce) {
  Start();
  engine::Destroy(*context.Find("Ads"));
  // Lets the destruction finish, so that no manager is left when the opener looks for one.
  context.Step();
  Opener o = MakeOpener(true);
  o.reward->CheckAd();
  // No frame passes between the call and this line, so the grant has to happen inside `CheckAd`.
  EXPECT_TRUE(o.opened->activeSelf());
  EXPECT_FALSE(o.closed->activeSelf());
}

// A popup card as the adapters see it.
struct FakeCard {
  RewardedPopupButtonPurchaseType type = RewardedPopupButtonPurchaseType::Single;
  // Each result method adds its own words, so a test sees both which method an adapter chose and
  // in what order.
  Lines calls;
  RewardedPopupButtonPurchaseType RewardedPurchaseType() const { return type; }
  void OnUnlockRewardedFinished() { calls.push_back("unlock finished"); }
  void OnRewardedFinished() { calls.push_back("finished"); }
  void OnUnlockRewardFailed() { calls.push_back("unlock failed"); }
  void OnRewardedFailed() { calls.push_back("failed"); }
  std::string GetCardName() const { return "SpecialOffer"; }
  std::string UpgradeText() const { return "Income"; }
};

TEST(CardAdRewards, MultipleCardsCountUnlocksAndOtherCardsAreClaimedOrFailed) {
  struct Case {
    RewardedPopupButtonPurchaseType type;
    Lines calls;
  };
  // The three entries answer the reward, failed and skipped calls below, in that order. A skip
  // reaches the same card method as a failure, so the last two entries match, and None is routed
  // the same way as Single.
  for (const Case& c : {Case{RewardedPopupButtonPurchaseType::Single, {"finished", "failed", "failed"}},
                        Case{RewardedPopupButtonPurchaseType::Multiple, {"unlock finished", "unlock failed", "unlock failed"}},
                        Case{RewardedPopupButtonPurchaseType::None, {"finished", "failed", "failed"}}}) {
    FakeCard card;
    card.type = c.type;
    OfferCardAdReward<FakeCard> offer(card);
    offer.OnReward();
    offer.OnRewardFailed();
    offer.OnRewardSkipped();
    EXPECT_EQ(card.calls, c.calls);
    EXPECT_EQ(offer.GetRewardName(), "SpecialOffer");
    EXPECT_EQ(offer.GetRewardAmount(), 0.0f);
  }
  FakeCard card;
  UpgradeCardAdReward<FakeCard> upgrade(card);
  // This adapter takes its name from the card's upgrade text, where the offer adapter uses the
  // card name.
  EXPECT_EQ(upgrade.GetRewardName(), "Income");
}

TEST_F(AdRewardsTest, AnAdapterThatGoesAwayBeforeTheResultIsNotCalled) {
  Start();
  FakeCard card;
  {
    // The inner block ends the adapter's life while its ad is still under way.
    OfferCardAdReward<FakeCard> offer(card);
    manager()->PlayRewardedAd(offer);
  }
  // Destroying the adapter has to withdraw it from the manager, which would otherwise reach for a
  // dead object when the ad ends.
  EXPECT_EQ(manager()->CurrentAdReward(), nullptr);
  Wait(6.0f);
  EXPECT_TRUE(card.calls.empty());
}

// The test-ad panel as a player in a window uses it: nothing ends the ad but its buttons.
TEST_F(AdRewardsTest, TheTestAdPanelCountsDownAndItsButtonsSkipOrCloseTheAd) {
  Start("always-fill", false, /*closesByItself=*/false);
  auto& panel = *context.FindComponent<TestAdPanel>("Ads");
  auto text = [&](const char* path) { return context.FindComponent<engine::ui::Text>(path)->text; };
  auto shown = [&](const char* path) { return context.Find(path)->activeInHierarchy(); };
  auto press = [&](const char* path) { context.Press(*context.FindComponent<engine::ui::Button>(path)); };
  kv_ads_test::RecordingReward reward;

  manager()->PlayRewardedAd(reward);
  context.Step(2);
  ASSERT_TRUE(panel.IsOpen());
  EXPECT_TRUE(shown("Ads/AdPanel"));
  EXPECT_EQ(text("Ads/AdPanel/Format"), "测试广告 · 激励视频");
  EXPECT_EQ(text("Ads/AdPanel/Countdown"), "5 秒后可领取奖励");
  EXPECT_FALSE(context.FindComponent<engine::ui::Button>("Ads/AdPanel/CloseButton")->IsInteractable());
  // The press is made although the button is not interactable, to show that it has no effect
  // before the countdown ends.
  press("Ads/AdPanel/CloseButton");
  EXPECT_TRUE(panel.IsOpen()) << "the close button waits for the countdown";
  press("Ads/AdPanel/SkipButton");
  context.Step(2);
  EXPECT_FALSE(shown("Ads/AdPanel"));
  EXPECT_EQ(reward.skipped, 1);
  // Game time has to be back at normal speed once the ad is gone.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  Wait(1.0f);  // the next ad loads
  manager()->PlayRewardedAd(reward);
  context.Step(2);
  // Runs the five-second countdown out. The text then asks the player to close the ad, and
  // skipping is no longer offered.
  Wait(5.0f);
  EXPECT_EQ(text("Ads/AdPanel/Countdown"), "奖励已获得，请关闭广告");
  EXPECT_FALSE(shown("Ads/AdPanel/SkipButton"));
  EXPECT_EQ(reward.rewarded, 0) << "the player has not closed it";
  press("Ads/AdPanel/CloseButton");
  context.Step(2);
  // The reward comes with the close, not with the end of the countdown. The earlier skip went to
  // its own counter, so this one goes from 0 to 1.
  EXPECT_EQ(reward.rewarded, 1);
  EXPECT_FALSE(panel.IsOpen());

  // The countdown is written when its second changes: an ad of the other kind that opens at the
  // same second still gets its own words.
  Wait(1.0f);
  manager()->PlayRewardedAd(reward);
  context.Step(2);
  // Two of the five seconds pass, leaving the text at 3. The interstitial opened below also starts
  // at 3, so the number stays the same and only the wording tells the two kinds apart.
  Wait(2.0f);
  EXPECT_EQ(text("Ads/AdPanel/Countdown"), "3 秒后可领取奖励");
  press("Ads/AdPanel/SkipButton");
  context.Step(2);
  ASSERT_TRUE(ads().IsInterstitialReady());
  ads().ShowInterstitial();  // three seconds long
  context.Step(2);
  ASSERT_TRUE(panel.IsOpen());
  EXPECT_EQ(text("Ads/AdPanel/Countdown"), "3 秒后可关闭");
}

}  // namespace
