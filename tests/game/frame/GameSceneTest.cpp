#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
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

}  // namespace
