// Offer and upgrade cards in the real popups: ads counted toward an unlock, a failed ad, money
// purchases that charge their price, and a timed boost that reverts.
#include "game/popups/CardBase.h"

#include <gtest/gtest.h>

#include "PopupTestScene.h"
#include "engine/data/Instantiate.h"
#include "game/popups/OfferCard.h"
#include "game/popups/OfferPopupBase.h"
#include "game/popups/UpgradeCard.h"
#include "game/popups/UpgradePopupMenuBase.h"
#include "sdk/ads/AdsSettings.h"

namespace {

using namespace kv_popup_test;
using Lines = std::vector<std::string>;

class CardsTest : public ::testing::Test, public PopupScene {
 protected:
  void SetUp() override { Start(); }

  // The card belongs to its popup, so the reference ends with it, for example once the offer is
  // claimed. EXPECT is used because ASSERT would need a function returning void.
  OfferCard& OpenOffer(FakeOffer& offer) {
    OfferPopupBase* popup = popups().OpenSpecialOfferPopup(offer);
    EXPECT_NE(popup, nullptr);
    Wait(0.5f);  // the opening
    return *popup->CurrentCard;
  }
  // Presses the button and waits for the test ad to play and close by itself.
  void WatchAd(PopupButtonBase& button) {
    context.Press(*button.GetButton());
    context.Step();
    EXPECT_TRUE(ads().IsShowing());
    Wait(5.5f);
  }
  // Counts over everything played since the scene started, so a test compares with the total and
  // not with the last press.
  int Failures() {
    int n = 0;
    for (const auto& h : context.vendor().haptics().Played()) n += h.preset == sdk::HapticPreset::Failure ? 1 : 0;
    return n;
  }
};

TEST_F(CardsTest, AnOfferOfThreeAdsCountsTwoOfThreeThenClaimsAndReadsZeroOfThree) {
  FakeOffer offer;
  offer.type = RewardedPopupButtonPurchaseType::Multiple;
  offer.ads = 3;
  OfferCard& card = OpenOffer(offer);
  UnlockRewardButton& unlock = *card.unlockRewardButton;
  std::vector<std::string> counters;
  // Notes the counter at the end of each ad. After the third ad the card is gone, so its text
  // could not be read from the test any more.
  offer.afterUnlockAd = [&] { counters.push_back(unlock.counterTextField->text); };
  ASSERT_TRUE(unlock.gameObject().activeInHierarchy());
  EXPECT_FALSE(card.rewardedButton->gameObject().activeSelf());
  EXPECT_FALSE(card.priceButton->gameObject().activeSelf());
  EXPECT_EQ(unlock.counterTextField->text, "0/3");

  WatchAd(unlock);
  WatchAd(unlock);
  EXPECT_EQ(unlock.counterTextField->text, "2/3");
  EXPECT_EQ(offer.claimed, 0);

  WatchAd(unlock);  // the popup and its card are gone after this
  EXPECT_EQ(offer.claimed, 1);
  // The third entry is "0/3" and not "3/3": the count has already started over when the callback
  // runs.
  EXPECT_EQ(counters, (std::vector<std::string>{"1/3", "2/3", "0/3"}));
  EXPECT_TRUE(OpenPopups().empty()) << "claiming closes the offer";
  EXPECT_EQ(Events("rw_special_offer_unlock_claimed").size(), 3u);
}

TEST_F(CardsTest, AFailedAdKeepsTheWatchedCountAndVibrates) {
  FakeOffer offer;
  offer.type = RewardedPopupButtonPurchaseType::Multiple;
  offer.ads = 3;
  OfferCard& card = OpenOffer(offer);
  WatchAd(*card.unlockRewardButton);
  ASSERT_EQ(card._currentWatchedRewardedCount, 1);

  // Switched after the first ad, so that there is a watched count which the failure could wrongly
  // clear.
  sdk::AdsSettings failing;
  failing.ApplyMode("fail");
  ads().SetSettings(failing);
  // Pressed directly and not through WatchAd, which expects an ad on the screen.
  context.Press(*card.unlockRewardButton->GetButton());
  Wait(5.5f);
  EXPECT_EQ(card._currentWatchedRewardedCount, 1);
  EXPECT_EQ(card.unlockRewardButton->counterTextField->text, "1/3");
  EXPECT_EQ(Failures(), 1);
  EXPECT_EQ(offer.claimed, 0);
}

TEST_F(CardsTest, AnOfferWithoutDurationHidesItAndOneWithShowsMinutes) {
  FakeOffer none;
  OfferCard& card = OpenOffer(none);
  EXPECT_FALSE(card.offerDurationTextField->gameObject().activeSelf());
  EXPECT_TRUE(card.directButton->gameObject().activeSelf()) << "no ad and no price: taken for free";
  FakeOffer timed;
  timed.duration = 40;
  OfferCard& second = OpenOffer(timed);
  EXPECT_TRUE(second.offerDurationTextField->gameObject().activeSelf());
  EXPECT_EQ(second.offerDurationTextField->text, "0:40");
}

TEST_F(CardsTest, ASpecialOfferPriceButtonWakesWhenTheMoneyArrivesAndClaimingOpensTheNextPopup) {
  FakeOffer offer;
  offer.money = true;
  offer.amount = 300;
  // Queued before the offer opens, so that it has something to make way for when it is claimed.
  popups().QueuePopup(PopupType::ReminderMenu);
  OfferCard& card = OpenOffer(offer);
  PricePopupButton& price = *card.priceButton;
  EXPECT_EQ(price.buttonText->text, "300");
  EXPECT_FALSE(price.IsInteractable());
  // One short of the price. Together with the next step this pins the bound: 299 is not enough,
  // exactly 300 is.
  money().IncreaseScore(299);
  EXPECT_FALSE(price.IsInteractable());
  money().IncreaseScore(1);
  EXPECT_TRUE(price.IsInteractable()) << "without reopening";

  context.Press(*price.GetButton());
  EXPECT_EQ(offer.claimed, 1);
  // 300 earned less the price of 300, so the claim charges once and in full.
  EXPECT_EQ(money().GameScore(), 0);
  EXPECT_EQ(Events("special_offer_claimed_with_money"), Lines{"special_offer_claimed_with_money 1 name=Fake"});
  context.Step();
  auto open = OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open[0]->popupType, PopupType::ReminderMenu) << "the queued popup follows the claimed offer";
}

TEST_F(CardsTest, ClosingAnOfferDeclinesIt) {
  FakeOffer offer;
  OpenOffer(offer);
  // Goes through the handler of the close button, since it is this way out that must count as
  // declining.
  OpenPopups().at(0)->OnCloseButtonClicked();
  EXPECT_EQ(offer.declined, 1);
  EXPECT_EQ(offer.claimed, 0);
}

// A boost bought for a while: reverting is counted.
struct TimedBoost : UpgradeBase {
  int reverts = 0;
  std::unique_ptr<UpgradeBase> Clone() const override { return std::make_unique<TimedBoost>(*this); }
  // Sixty seconds, which the card shows as "1:00" before the purchase.
  float UpgradeDuration() const override { return 60.0f; }
  PopupButtonInteractionType GetPopupButtonInteractionType() const override {
    return PopupButtonInteractionType::WithTimer;
  }
  void RevertUpgrade() override { ++reverts; }
};

// The boost runs on real time: bought in the menu, which stands the game still, it counts down
// while the menu stays open.
TEST_F(CardsTest, ATimedUpgradeBoughtInThePausedMenuShowsOnlyItsTimerForSixtySecondsThenRevertsAndSellsAgain) {
  popups().OpenUpgradePopup();
  auto* menu = dynamic_cast<UpgradePopupMenuBase*>(OpenPopups().at(0));
  ASSERT_NE(menu, nullptr);
  // A card made by hand from the menu's template. It is not in the menu's own list, so the test
  // has to activate, fill and refresh it.
  UpgradeCard& card =
      engine::Instantiate(*menu->upgradeCardTemplate, &menu->upgradePagesList[0]->upgradeCardSpawnRoot->transform());
  card.gameObject().SetActive(true);
  TimedBoost boost;
  boost.upgradeKeyName = "boost";
  boost.startCost = 100;
  // The card works on this very object and not on a clone: the test later reads the reverts from
  // it, so the boost must outlive the card.
  card.SetUpgradeCard(boost);
  money().IncreaseScore(500);
  card.UpdateCard();  // a card of the menu's own list follows the money by itself
  EXPECT_FALSE(card.sliderRootImage->activeSelf());
  EXPECT_EQ(card.durationTextField->text, "1:00");
  Wait(0.5f);

  context.Press(*card.priceButton->GetButton());
  EXPECT_EQ(money().GameScore(), 400);
  // Takes any of the button references, which have different types, and asks for the button's own
  // flag, not that of its parents.
  auto shown = [&](auto& ref) { return ref->gameObject().activeSelf(); };
  EXPECT_TRUE(shown(card.timerButton));
  EXPECT_FALSE(shown(card.priceButton));
  EXPECT_FALSE(shown(card.rewardedButton));
  EXPECT_FALSE(shown(card.directButton));
  EXPECT_FALSE(shown(card.unlockRewardButton));
  Wait(30.0f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "the menu still holds the game";
  EXPECT_EQ(card.timerButton->timerCounterTextField->text, "0:30");
  // 59.4 s have passed since the purchase, so the boost must still run. The next wait brings it to
  // 60.2 s, which places the end between the two.
  Wait(29.4f);
  EXPECT_TRUE(shown(card.timerButton));
  EXPECT_EQ(boost.reverts, 0);
  Wait(0.8f);
  EXPECT_EQ(boost.reverts, 1);
  EXPECT_FALSE(shown(card.timerButton));
  EXPECT_TRUE(shown(card.priceButton));
  // 400 is left after the first purchase, enough for the price of 100, so the boost can be bought
  // again.
  EXPECT_TRUE(card.priceButton->IsInteractable());
  engine::Destroy(card.gameObject());  // before the boost it shows
  context.Step();
}

TEST_F(CardsTest, BuyingAnUpgradeWithMoneyChargesItsPriceExactlyOnce) {
  popups().OpenUpgradePopup();
  auto* menu = dynamic_cast<UpgradePopupMenuBase*>(OpenPopups().at(0));
  ASSERT_NE(menu, nullptr);
  Wait(0.5f);
  UpgradeCard& income = *menu->SpawnedUpgradeCardsList.at(0);
  // Confirms that the first card is the income upgrade; the prices and the event name below depend
  // on it.
  ASSERT_EQ(income.MyUpgradeBase->upgradeKeyName, "upgrade_income");
  PricePopupButton& price = *income.priceButton;
  EXPECT_EQ(price.buttonText->text, "150");
  EXPECT_FALSE(price.IsInteractable());
  // Pressed with no money at all: a button that is not interactable must swallow the click.
  context.Press(*price.GetButton());
  EXPECT_EQ(income.MyUpgradeBase->UpgradeLevelContainer, 0) << "not payable, not bought";

  money().IncreaseScore(400);
  EXPECT_TRUE(price.IsInteractable());
  context.Press(*price.GetButton());
  // 400 less 150. The price then rises by 50 with each level: 150, 200, 250.
  EXPECT_EQ(money().GameScore(), 250);
  EXPECT_EQ(income.MyUpgradeBase->UpgradeLevelContainer, 1);
  EXPECT_EQ(income.upgradeLevelTextField->text, "等级 1");
  EXPECT_EQ(price.buttonText->text, "200");
  EXPECT_TRUE(price.IsInteractable());
  EXPECT_EQ(Events("upgrade_purchased_with_money"),
            Lines{"upgrade_purchased_with_money 1 new_upgrade_level=1 upgrade_name=Income"});

  // The second purchase costs the new price of 200, not the old 150, and leaves 50.
  context.Press(*price.GetButton());
  EXPECT_EQ(money().GameScore(), 50);
  EXPECT_EQ(income.MyUpgradeBase->UpgradeLevelContainer, 2);
  EXPECT_FALSE(price.IsInteractable()) << "250 is more than the 50 left";
  EXPECT_EQ(context.gameManager()->GetActiveSaveData().score, 50) << "the charge reaches the record";
}

TEST_F(CardsTest, TheRewardedButtonOfAnUpgradeCardPlaysAnAdAndLevelsUp) {
  popups().OpenUpgradePopup();
  auto* menu = dynamic_cast<UpgradePopupMenuBase*>(OpenPopups().at(0));
  Wait(0.5f);
  // The second card of the list, whose event below reports it under the name "Level".
  UpgradeCard& level = *menu->SpawnedUpgradeCardsList.at(1);
  WatchAd(*level.rewardedButton);
  EXPECT_EQ(level.MyUpgradeBase->UpgradeLevelContainer, 1);
  // Stays at 0, so the level was gained by the ad and nothing was charged.
  EXPECT_EQ(money().GameScore(), 0);
  EXPECT_EQ(Events("rw_upgrade_purchased"), Lines{"rw_upgrade_purchased 1 new_upgrade_level=1 upgrade_name=Level"});
}

}  // namespace
