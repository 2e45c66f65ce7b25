// The mini offer, the claim popup with its showroom, and the game scene's popup templates: every
// popup type a layout can ask for has one, and the HUD's gift button opens the claim popup.
#include "game/popups/MiniOfferPopup.h"

#include <gtest/gtest.h>

#include "PopupTestScene.h"
#include "engine/core/Time.h"
#include "engine/data/EnumNames.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Button.h"
#include "game/popups/RewardClaimPopup.h"
#include "sdk/ads/AdsSettings.h"

namespace {

using namespace kv_popup_test;

class MiniOfferClaimTest : public ::testing::Test, public PopupScene {
 protected:
  void SetUp() override { Start(); }
  // Waits out the opening, so a test presses buttons on a popup that has settled. The offer is
  // passed by reference and must live as long as the popup.
  MiniOfferPopup& OpenMini(FakeOffer& offer) {
    MiniOfferPopup* popup = popups().OpenMiniOfferPopup(offer);
    EXPECT_NE(popup, nullptr);
    Wait(0.4f);
    return *popup;
  }
  // A missing button counts as hidden, so a button that is not set passes where none is expected
  // and fails where one is.
  static bool Shown(PopupButtonBase* button) { return button != nullptr && button->gameObject().activeSelf(); }
};

TEST_F(MiniOfferClaimTest, TheMiniOfferShowsTheOneButtonItsOfferIsTakenWith) {
  struct Case {
    RewardedPopupButtonPurchaseType type;
    bool money;
    bool price, normal, rewarded, unlock;
  };
  // Without an ad the choice falls on money: a priced offer gets the price button, a free one the
  // normal button. One ad gives the rewarded button and several give the unlock button with its
  // counter.
  const Case cases[] = {
      {RewardedPopupButtonPurchaseType::None, false, false, true, false, false},
      {RewardedPopupButtonPurchaseType::None, true, true, false, false, false},
      {RewardedPopupButtonPurchaseType::Single, false, false, false, true, false},
      {RewardedPopupButtonPurchaseType::Multiple, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    FakeOffer offer;
    offer.type = c.type;
    offer.money = c.money;
    offer.ads = 2;
    // 75 seconds are shown as "1:15".
    offer.duration = 75;
    MiniOfferPopup& popup = OpenMini(offer);
    const std::string which = "type " + std::to_string(static_cast<int>(c.type)) + (c.money ? " with money" : "");
    EXPECT_EQ(Shown(popup.priceButton.get()), c.price) << which;
    EXPECT_EQ(Shown(popup.normalButton.get()), c.normal) << which;
    EXPECT_EQ(Shown(popup.rewardedButton.get()), c.rewarded) << which;
    EXPECT_EQ(Shown(popup.unlockRewardButton.get()), c.unlock) << which;
    EXPECT_EQ(popup.offerNameTextField->text, "Fake");
    EXPECT_EQ(popup.offerDurationTextField->text, "1:15");
    if (c.unlock) {
      EXPECT_EQ(popup.unlockRewardButton->counterTextField->text, "0/2");
    }
    // Closes the popup before the next case opens its own, and shows in passing that closing
    // declines this offer too. The offer is new in each round, so its count is 1 every time.
    popup.OnCloseButtonClicked();
    EXPECT_EQ(offer.declined, 1) << which;
    context.Step();
  }
  EXPECT_TRUE(OpenPopups().empty());
}

TEST_F(MiniOfferClaimTest, AMiniOfferOfTwoAdsIsClaimedByTwoPressesWithoutAnyAdAndCloses) {
  FakeOffer offer;
  offer.type = RewardedPopupButtonPurchaseType::Multiple;
  offer.ads = 2;
  popups().QueuePopup(PopupType::ReminderMenu);
  MiniOfferPopup& popup = OpenMini(offer);
  engine::ui::Button& unlock = *popup.unlockRewardButton->GetButton();
  // The first of two presses moves the counter at once. The offer is told that an unlock step has
  // ended, but it is not claimed yet.
  context.Press(unlock);
  EXPECT_FALSE(ads().IsShowing()) << "the mini offer grants at once";
  EXPECT_EQ(popup.unlockRewardButton->counterTextField->text, "1/2");
  EXPECT_EQ(offer.claimed, 0);
  EXPECT_EQ(offer.unlockEnds, 1);
  context.Press(unlock);
  EXPECT_FALSE(ads().IsShowing());
  EXPECT_EQ(offer.claimed, 1);
  EXPECT_EQ(offer.unlockEnds, 2);
  // Read without a step in between: closing the offer and opening the queued popup both happen
  // inside the second press.
  auto open = OpenPopups();
  ASSERT_EQ(open.size(), 1u) << "claimed: closed, and the queued popup follows";
  EXPECT_EQ(open[0]->popupType, PopupType::ReminderMenu);
  // The popup closed by itself after the claim, and that must not count as declining.
  EXPECT_EQ(offer.declined, 0);
}

TEST_F(MiniOfferClaimTest, AMiniOfferSoldForMoneyWaitsForTheMoneyThenChargesIt) {
  FakeOffer offer;
  offer.money = true;
  offer.amount = 120;
  MiniOfferPopup& popup = OpenMini(offer);
  PricePopupButton& price = *popup.priceButton;
  EXPECT_EQ(popup.priceTextField->text, "120");
  EXPECT_FALSE(price.IsInteractable());
  // Pressed while there is no money; the offer must stay unclaimed.
  context.Press(*price.GetButton());
  EXPECT_EQ(offer.claimed, 0);
  money().IncreaseScore(200);
  EXPECT_TRUE(price.IsInteractable()) << "the popup follows the money while open";
  context.Press(*price.GetButton());
  // 200 less the price of 120.
  EXPECT_EQ(money().GameScore(), 80);
  EXPECT_EQ(offer.claimed, 1);
  context.Step();
  EXPECT_TRUE(OpenPopups().empty());
  money().IncreaseScore(1);  // no handler of the closed popup is left on the money
}

TEST_F(MiniOfferClaimTest, EveryPopupTypeHasATemplateInTheGameSceneThatOpensAndCloses) {
  // Walks the enum itself and not a list kept here, so a popup type added later is tested too and
  // fails if it has no template.
  for (const auto& entry : EnumEntries(PopupType{})) {
    // Stops before LoadPopup is called for a type without a template.
    ASSERT_TRUE(popups().PopupDict.contains(entry.value)) << entry.name;
    PopupBase& popup = popups().LoadPopup(entry.value);
    EXPECT_EQ(popup.popupType, entry.value) << entry.name;
    EXPECT_TRUE(popup.IsBuilt) << entry.name;
    Wait(0.5f);
    popup.OnPopupClosed();
    context.Step();
    // A popup may be gone or merely hidden after closing; both pass. The empty check comes first
    // because front needs an element.
    EXPECT_TRUE(OpenPopups().empty() || !OpenPopups().front()->gameObject().activeInHierarchy()) << entry.name;
  }
  EXPECT_NO_THROW(popups().CloseLessonPopup()) << "the lesson was opened once, so it can be closed";
  // Popups that stop the game must let it run again, so after the whole round time is back at its
  // normal speed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(MiniOfferClaimTest, TheGiftButtonOpensTheClaimPopupWhoseAdPaysItsRewardAndWhoseSkipComesLate) {
  engine::GameObject& gift = *context.Find("Game/UI/HUD/GiftButton");
  context.Press(*gift.GetComponent<engine::ui::Button>());
  EXPECT_FALSE(gift.activeSelf()) << "one gift a session";
  auto open = OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  auto* claim = dynamic_cast<RewardClaimPopup*>(open[0]);
  ASSERT_NE(claim, nullptr);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(claim->rewardTextField->text, "300");
  EXPECT_TRUE(claim->rewardedClaimButton->gameObject().activeSelf());
  EXPECT_FALSE(claim->normalClaimButton->gameObject().activeSelf());

  // The showroom holds a copy of the model, on the popup layer down to its children.
  engine::GameObject* model = claim->SpawnedShowRoomObject.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->transform().parent(), &claim->showRoomObjectSpawnParent->transform());
  EXPECT_TRUE(model->activeSelf());
  const int layer = engine::LayerMask::NameToLayer("PopupItem");
  // An unknown layer name gives a negative number. Without this check the comparisons below could
  // agree on a layer that does not exist.
  ASSERT_GE(layer, 0);
  EXPECT_EQ(model->layer(), layer);
  EXPECT_EQ(model->transform().GetChild(0).gameObject().layer(), layer);
  // Shows the same model again, which must replace the copy and not add a second one.
  claim->SetShowroom(*claim->showroomModel);
  context.Step();
  // The old pointer is compared as an address and not followed, since its object may be gone after
  // the step.
  EXPECT_FALSE(model == claim->SpawnedShowRoomObject.get());
  EXPECT_EQ(claim->showRoomObjectSpawnParent->transform().childCount(), 1u) << "the old model is gone";

  // The skip button comes after the opening and the delay, though the game stands still.
  engine::GameObject& skip = claim->skipButton->gameObject();
  EXPECT_FALSE(skip.activeSelf());
  // The two waits close in on the moment: 0.2 s before opening and delay are over the button is
  // hidden, and 0.1 s after it is there.
  Wait(claim->openingDuration + claim->delayDuration - 0.2f);
  EXPECT_FALSE(skip.activeSelf());
  Wait(0.3f);
  EXPECT_TRUE(skip.activeSelf());

  // A failed ad pays nothing, vibrates and keeps the window.
  sdk::AdsSettings failing;
  // Set while the window is open, so the press below meets an ad that fails.
  failing.ApplyMode("fail");
  ads().SetSettings(failing);
  context.Press(*claim->rewardedClaimButton);
  Wait(5.5f);
  EXPECT_EQ(money().GameScore(), 0);
  // The window has to stay so that the player can try again, which the second half of the test
  // does.
  ASSERT_EQ(OpenPopups().size(), 1u);
  int failures = 0;
  for (const auto& h : context.vendor().haptics().Played()) failures += h.preset == sdk::HapticPreset::Failure ? 1 : 0;
  EXPECT_EQ(failures, 1);

  sdk::AdsSettings filling;
  // Ads work again from here on, and the same claim button gets its second press.
  filling.ApplyMode("always-fill");
  ads().SetSettings(filling);
  Wait(1.0f);  // the next ad loads
  context.Press(*claim->rewardedClaimButton);
  context.Step();
  EXPECT_TRUE(ads().IsShowing());
  Wait(5.5f);
  // Exactly one reward of 300, although the button was pressed twice: the failed attempt left
  // nothing behind to be paid later.
  EXPECT_EQ(money().GameScore(), 300);
  EXPECT_EQ(context.gameManager()->GetActiveSaveData().score, 300) << "the gift is saved";
  EXPECT_TRUE(OpenPopups().empty());
  // The window stopped the game when it opened, so closing it has to start time again.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
