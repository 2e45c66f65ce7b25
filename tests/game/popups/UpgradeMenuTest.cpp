// The upgrade menu of the real game scene: the HUD's shop button opens it over the paused game,
// cards go to the tab page listing their type, tabs switch pages, the cards follow the money.
#include "game/popups/UpgradePopupMenuBase.h"

#include <gtest/gtest.h>

#include "PopupTestScene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/upgrades/UpgradeManager.h"

namespace {

using namespace kv_popup_test;

class UpgradeMenuTest : public ::testing::Test, public PopupScene {
 protected:
  void SetUp() override { Start(); }
  // The size check only records a failure. With no popup open, at(0) then throws, and the
  // reference cast throws if the popup is of another type, so a wrong state ends the test instead
  // of returning a bad reference.
  UpgradePopupMenuBase& Menu() {
    auto open = OpenPopups();
    EXPECT_EQ(open.size(), 1u);
    return dynamic_cast<UpgradePopupMenuBase&>(*open.at(0));
  }
  // A card sits two levels below its page, in a container that is the page's child, hence the two
  // parent steps. Changing that layout means changing this helper.
  static engine::GameObject* PageOf(UpgradeCard& card) {
    return &card.transform().parent()->parent()->gameObject();
  }
};

TEST_F(UpgradeMenuTest, TheShopButtonOpensEveryUpgradeOverThePausedGame) {
  context.Press(*context.FindComponent<engine::ui::Button>("Game/UI/HUD/ShopButton"));
  UpgradePopupMenuBase& menu = Menu();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  const size_t upgrades = KelvorCore::Scripts::Singleton::Get<UpgradeManager>()->AllUpgradesListClones().size();
  ASSERT_EQ(upgrades, 2u);
  ASSERT_EQ(menu.SpawnedUpgradeCardsList.size(), upgrades);
  EXPECT_EQ(menu.SpawnedUpgradeCardsList[0]->upgradeNameTextField->text, "收入");
  EXPECT_EQ(menu.SpawnedUpgradeCardsList[1]->upgradeNameTextField->text, "起始数值");
  // Half a second outlasts the opening animation, so the close button is pressed on a fully opened
  // menu.
  Wait(0.5f);
  context.Press(*menu.closeButton);
  EXPECT_TRUE(OpenPopups().empty());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(UpgradeMenuTest, CardsGoToThePageListingTheirTypeAndTheRestToTheLastPage) {
  // The page lists are changed on the template, before the menu opens, because the menu builds its
  // pages and places its cards from it.
  auto& menuTemplate = dynamic_cast<UpgradePopupMenuBase&>(*popups().PopupDict.at(PopupType::PopupUpgrade));
  menuTemplate.upgradePagesList[0]->upgradeTypeList = {UpgradeType::Player};
  menuTemplate.upgradePagesList[1]->upgradeTypeList = {UpgradeType::Water};
  auto* manager = KelvorCore::Scripts::Singleton::Get<UpgradeManager>();
  // No page lists Department, so this upgrade exercises the fallback. The other one is of type
  // Player and matches the first page.
  manager->GetUpgradeClone("upgrade_level")->upgradeType = UpgradeType::Department;
  popups().OpenUpgradePopup();
  UpgradePopupMenuBase& menu = Menu();
  engine::GameObject* runner = &menu.upgradePagesList[0]->gameObject();
  engine::GameObject* trays = &menu.upgradePagesList[1]->gameObject();
  EXPECT_EQ(PageOf(*menu.SpawnedUpgradeCardsList[0]), runner);
  EXPECT_EQ(PageOf(*menu.SpawnedUpgradeCardsList[1]), trays) << "a type no page lists goes to the last page";

  EXPECT_TRUE(runner->activeSelf()) << "the first tab is selected when the menu is made";
  EXPECT_FALSE(trays->activeSelf());
  Wait(0.5f);
  context.Press(*menu.tabGroup->tabButtonList.at(1)->Button);
  EXPECT_FALSE(runner->activeSelf());
  EXPECT_TRUE(trays->activeSelf());
  // Selecting by type must have the same effect as pressing the tab: Player is listed by the first
  // page, so that page returns.
  menu.SetTabGroup(TabType::Player);
  EXPECT_TRUE(runner->activeSelf());
  EXPECT_FALSE(trays->activeSelf());
}

TEST_F(UpgradeMenuTest, SetByTypeShowsOnlyActiveCardsOfThoseTypes) {
  // One upgrade becomes Water before the menu opens, so the two cards differ in type and a filter
  // can separate them.
  KelvorCore::Scripts::Singleton::Get<UpgradeManager>()->GetUpgradeClone("upgrade_level")->upgradeType =
      UpgradeType::Water;
  popups().OpenUpgradePopup();
  UpgradePopupMenuBase& menu = Menu();
  menu.SetByType(UpgradeType::Water);
  EXPECT_FALSE(menu.SpawnedUpgradeCardsList[0]->gameObject().activeSelf());
  EXPECT_TRUE(menu.SpawnedUpgradeCardsList[1]->gameObject().activeSelf());
  // A second filter replaces the first instead of narrowing it: the Player card hidden by the
  // Water filter comes back.
  menu.SetByType(std::vector<UpgradeType>{UpgradeType::Player, UpgradeType::Water});
  EXPECT_TRUE(menu.SpawnedUpgradeCardsList[0]->gameObject().activeSelf());
  menu.ChangeTitle("T");
  EXPECT_EQ(menu.titleTextFieldList[0]->text, "T");
}

}  // namespace
