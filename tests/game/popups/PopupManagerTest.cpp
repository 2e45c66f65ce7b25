// The popup manager of the real game scene: the queue, persistent popups, the pause while a
// popup is open, and asking for a type that has no template.
#include "game/popups/PopupManager.h"

#include <gtest/gtest.h>

#include "PopupTestScene.h"
#include "engine/core/Errors.h"
#include "engine/core/Time.h"
#include "game/popups/OfferPopupBase.h"
#include "game/popups/UpgradeReminderPopup.h"

namespace {

using namespace kv_popup_test;

class PopupManagerTest : public ::testing::Test, public PopupScene {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(PopupManagerTest, QueuedPopupsOpenOneAfterAnotherThenNothing) {
  popups().QueuePopup(PopupType::Offer);
  popups().QueuePopup(PopupType::ReminderMenu);
  popups().OpenPopup();
  context.Step();
  auto open = OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_NE(dynamic_cast<OfferPopupBase*>(open[0]), nullptr);

  open[0]->OnCloseButtonClicked();
  context.Step();
  open = OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_NE(dynamic_cast<UpgradeReminderPopup*>(open[0]), nullptr);

  open[0]->OnCloseButtonClicked();
  context.Step();
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_EQ(popups().QueuedCount(), 0u);
}

TEST_F(PopupManagerTest, APersistentPopupIsBuiltOnceAndReusedWithoutNewCallbacks) {
  popups().PopupDict.at(PopupType::ReminderMenu)->isPersistent = true;
  int built = 0, opened = 0;
  PopupBase& first = popups().LoadPopup(
      PopupType::ReminderMenu, [&](PopupBase&) { ++built; }, [&](PopupBase&) { ++opened; });
  context.Step(30);
  first.OnCloseButtonClicked();
  context.Step();
  EXPECT_FALSE(first.gameObject().activeSelf()) << "a persistent popup hides when closed";

  PopupBase& second = popups().LoadPopup(
      PopupType::ReminderMenu, [&](PopupBase&) { ++built; }, [&](PopupBase&) { ++opened; });
  EXPECT_EQ(&first, &second);
  EXPECT_TRUE(second.gameObject().activeSelf());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(opened, 2) << "the first load's callback fires again; the second load's is not added";
}

TEST_F(PopupManagerTest, AnOpenRequestDuringTheOpeningIsIgnored) {
  popups().PopupDict.at(PopupType::ReminderMenu)->isPersistent = true;
  int opened = 0;
  PopupBase& popup = popups().LoadPopup(PopupType::ReminderMenu, {}, [&](PopupBase&) { ++opened; });
  EXPECT_TRUE(popup.IsLoading);
  popups().LoadPopup(PopupType::ReminderMenu);
  EXPECT_EQ(opened, 1);
  context.Step(25);  // opening of 0.3 s
  EXPECT_FALSE(popup.IsLoading);
}

TEST_F(PopupManagerTest, TheGameStandsStillWhileAMenuIsOpenAndTheOpeningStillPlays) {
  ASSERT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  PopupBase& popup = popups().LoadPopup(PopupType::ReminderMenu);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  engine::GameObject& panel = *popup.midGroundImage;
  context.Step(2);
  EXPECT_GT(panel.transform().localScale().x, 0.0f);
  EXPECT_LT(panel.transform().localScale().x, 1.0f) << "the panel grows on unscaled time";
  context.Step(30);
  EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
  popup.OnCloseButtonClicked();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(PopupManagerTest, ATypeWithoutTemplateOrANeverOpenedLessonIsAClearError) {
  popups().PopupDict.erase(PopupType::PoolShopMenu);  // a layout that ships no shop
  try {
    popups().LoadPopup(PopupType::PoolShopMenu);
    FAIL() << "expected an error";
  } catch (const engine::KeyNotFoundException& e) {
    EXPECT_NE(std::string(e.what()).find("PoolShopMenu"), std::string::npos) << e.what();
  }
  EXPECT_THROW(popups().CloseLessonPopup(), engine::InvalidOperationException);
  EXPECT_TRUE(OpenPopups().empty());
}

}  // namespace

namespace {

// A template a player could not use (a card without buttons, a mini offer without its buttons, a
// claim popup without the button it claims with) is refused when the manager loads it, naming the
// file and the field; asking for its type is then the clear missing-template error, not a popup
// whose buttons do nothing.
TEST(PopupManagerTemplates, ATemplateWithoutTheButtonsItSellsWithIsAnErrorAtLoad) {
  using KelvorCore::GenericSystems::PopupType;
  struct Case {
    const char* file;
    PopupType type;
    const char* problem;
  };
  const Case cases[] = {
      {"tests/popups/OfferWithButtonlessCard.json", PopupType::Offer,
       "offerCardTemplate: the card template has none of its buttons"},
      {"tests/popups/MiniOfferWithoutButtons.json", PopupType::MiniOffer,
       "priceButton, normalButton, rewardedButton or unlockRewardButton: a mini offer needs"},
      {"tests/popups/ClaimWithoutItsButton.json", PopupType::PopupClaim, "rewardedClaimButton: no button to claim with"},
  };
  for (const Case& c : cases) {
    kvtest::GameTestContext context;
    context.LoadScene();
    engine::GameObject& holder = engine::GameObject::Create("Other", nullptr);
    holder.SetActive(false);
    auto& manager = holder.AddComponent<KelvorCore::GenericSystems::PopupManager>();
    manager.popupBaseList = {context.Prefab<KelvorCore::GenericSystems::PopupBase>(c.file)};
    // The scene's manager steps aside so that this one is the live one.
    engine::Destroy(*context.Find("Game/UI/Popups"));
    context.Step();
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    holder.SetActive(true);
    const std::string log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(std::string(c.file) + ": " + c.problem), std::string::npos) << log;
    EXPECT_FALSE(manager.PopupDict.contains(c.type)) << c.file;
    EXPECT_THROW(manager.LoadPopup(c.type), engine::KeyNotFoundException) << c.file;
  }
}

}  // namespace
