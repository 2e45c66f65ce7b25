// The game scene's special offer after a win: off unless the remote settings turn it on; on, the
// win opens it, and two watched ads pay its 500 coins.
#include "game/popups/OfferAfterWin.h"

#include <gtest/gtest.h>

#include "PopupTestScene.h"
#include "game/frame/UIManager.h"
#include "game/popups/OfferPopupBase.h"

namespace {

using namespace kv_popup_test;

TEST(OfferAfterWin, IsOffByDefault) {
  PopupScene scene;
  scene.Start();
  scene.context.ui()->ShowWinCase();
  scene.Wait(3.0f);
  EXPECT_TRUE(scene.OpenPopups().empty());
}

TEST(OfferAfterWin, TheRemoteSwitchOpensItAfterAWinAndItsAdsPay) {
  PopupScene scene;
  scene.context.vendor().remoteConfig().AddLayer("test", R"({"v0_enable_special_offer_after_win": true})");
  scene.Start();
  scene.context.ui()->ShowWinCase();
  scene.Wait(2.0f);
  auto open = scene.OpenPopups();
  ASSERT_EQ(open.size(), 1u);
  auto* popup = dynamic_cast<OfferPopupBase*>(open[0]);
  ASSERT_NE(popup, nullptr);
  OfferCard& card = *popup->CurrentCard;
  EXPECT_EQ(card.offerNameTextField->text, "500 金币");
  const int32_t before = scene.money().GameScore();
  for (int ad = 0; ad < 2; ++ad) {
    scene.context.Press(*card.unlockRewardButton->GetButton());
    scene.Wait(5.5f);
  }
  EXPECT_EQ(scene.money().GameScore(), before + 500);
  EXPECT_TRUE(scene.OpenPopups().empty());
}

}  // namespace
