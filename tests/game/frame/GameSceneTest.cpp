#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/SettingsManager.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/frame/Singleton.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::Singleton;

TEST(GameSceneTest, LoadsWithoutErrors) {
  engine::LogCapture log;
  kvtest::GameTestContext context;
  context.LoadScene();
  for (const std::string& message : log.Messages(engine::LogLevel::Error)) ADD_FAILURE() << message;
  for (const std::string& message : log.Messages(engine::LogLevel::Warning)) ADD_FAILURE() << message;
  ASSERT_NE(context.gameManager(), nullptr);
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/LevelText")->text, "关卡 1");
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/Money/MoneyText")->text, "0");
  EXPECT_NE(Singleton::Get<Game::Scripts::InGame::Level>(), nullptr);
}

// WCAG relative luminance and contrast ratio of two sRGB colours.
double Luminance(engine::Color c) {
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double Contrast(engine::Color a, engine::Color b) {
  const double x = Luminance(a), y = Luminance(b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// What a button's face shows: its colour, times its sprite's (flat) colour when it has one.
engine::Color Face(engine::Color tint, const std::string& sprite) {
  if (sprite.empty()) return tint;
  const auto file = engine::AssetDatabase::DefaultContentRoot() / "ui" / "sprites" / (sprite + ".png");
  const auto image = engine::render::Image::ReadFile(file.string());
  EXPECT_TRUE(image.has_value()) << file << " is missing";
  if (!image) return tint;
  const size_t centre = (static_cast<size_t>(image->height / 2) * static_cast<size_t>(image->width) +
                         static_cast<size_t>(image->width / 2)) * 4;
  return {tint.r * image->rgba[centre] / 255.0f, tint.g * image->rgba[centre + 1] / 255.0f,
          tint.b * image->rgba[centre + 2] / 255.0f, tint.a};
}

// Every button label reads against its button (4.5:1), in every look the button can take.
TEST(GameSceneTest, ButtonLabelsKeepTheirContrast) {
  kvtest::GameTestContext context;
  context.LoadScene();
  auto* settings = context.FindComponent<KelvorCore::Scripts::SettingsManager>("Game/UI/Settings");
  ASSERT_NE(settings, nullptr);
  int checked = 0;
  for (engine::GameObject* root : {context.Find("Game/UI")}) {
    for (auto* button : root->GetComponentsInChildren<engine::ui::Button>(true)) {
      auto* image = button->GetComponent<engine::ui::Image>();
      if (image == nullptr || image->color.a < 0.5f) continue;
      std::vector<std::string> looks{image->sprite};
      if (image->sprite == settings->openImg) looks.push_back(settings->closeImg);
      for (auto* label : button->gameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
        for (const std::string& look : looks) {
          const double ratio = Contrast(label->color, Face(image->color, look));
          EXPECT_GE(ratio, 4.5) << button->gameObject().name() << " (" << (look.empty() ? "plain" : look) << ")";
          ++checked;
        }
      }
    }
  }
  EXPECT_GE(checked, 6);
}

// HUD labels stay readable on a phone: at least 40 canvas units of line height, which puts
// glyphs of 28 px or more on the 1080-wide reference.
TEST(GameSceneTest, HudLabelsAreLargeEnough) {
  kvtest::GameTestContext context;
  context.LoadScene();
  for (auto* label : context.Find("Game/UI/HUD")->GetComponentsInChildren<engine::ui::Text>(true)) {
    EXPECT_GE(label->fontSize, 40.0f) << label->gameObject().name();
  }
}

// The top bar as laid out: the money number ends right beside its coin, the level text sits
// centre-top on its badge, and the settings button with the shop and gift buttons under it are
// the bar's only buttons.
TEST(GameSceneTest, TopBarKeepsTheMoneyBesideItsCoinAndTheLevelCentred) {
  kvtest::GameTestContext context;
  context.LoadScene();
  auto rect = [&](const char* path) { return context.FindComponent<engine::ui::RectTransform>(path)->screenRect(); };
  const engine::Rect coin = rect("Game/UI/HUD/Money/CoinIcon");
  const engine::Rect number = rect("Game/UI/HUD/Money/MoneyText");
  const engine::Rect level = rect("Game/UI/HUD/LevelText");
  const engine::Rect badge = rect("Game/UI/HUD/LevelBadge");
  const float width = rect("Game/UI/HUD").width;
  const float gap = coin.x - (number.x + number.width);
  EXPECT_GE(gap, 0.0f);
  EXPECT_LE(gap, width * 0.02f) << "the right-aligned number ends beside the coin";
  EXPECT_NEAR(level.x + level.width / 2, width / 2, 1.0f);
  EXPECT_NEAR(badge.x + badge.width / 2, width / 2, 1.0f);
  EXPECT_NEAR(badge.y + badge.height / 2, level.y + level.height / 2, 1.0f);
  auto* hud = context.Find("Game/UI/HUD");
  std::vector<std::string> buttons;
  for (auto* button : hud->GetComponentsInChildren<engine::ui::Button>(true)) buttons.push_back(button->gameObject().name());
  EXPECT_EQ(buttons, (std::vector<std::string>{"SettingsButton", "ShopButton", "GiftButton"}));
}

}  // namespace
