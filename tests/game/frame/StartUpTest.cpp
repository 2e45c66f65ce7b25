// The start-up sequence of the build list: logo, loading screen, game scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/monetization/PublisherExtension.h"
#include "sdk/remote/RemoteConfig.h"
#include "support/GameTestContext.h"

namespace {

std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

// Seconds until the active scene is `name`; -1 after `limit` seconds.
float SecondsUntil(kvtest::GameTestContext& context, const std::string& name, float limit) {
  const float start = engine::Time::time();
  while (ActiveScene() != name) {
    // The limit counts game time and is tested after the scene name, so a scene that is already
    // active gives 0. The -1 lies far outside the tolerance of the caller's comparison and fails
    // it.
    if (engine::Time::time() - start > limit) return -1.0f;
    context.Step();
  }
  return engine::Time::time() - start;
}

TEST(StartUpTest, LogoThenAnimatedLoadingThenTheGameScene) {
  kvtest::GameTestContext context;
  context.LoadScene("Logo");
  EXPECT_NEAR(SecondsUntil(context, "Loading", 5.0f), 2.0f, 0.05f);
  // The loading canvas is shown and its text animates while the remote delay (1 s) runs.
  context.Step();
  EXPECT_TRUE(context.Find("LoadingCanvas")->activeInHierarchy());
  // Belongs to the Loading scene. The loop below checks the active scene before each use of the
  // pointer, since the change to GameScene may destroy the text.
  auto* text = context.FindComponent<engine::ui::Text>("LoadingCanvas/LoadingText");
  std::vector<std::string> shown;
  const float start = engine::Time::time();
  while (ActiveScene() == "Loading" && engine::Time::time() - start < 5.0f) {
    // Stores a text only when it differs from the last one, so the result does not depend on how
    // many frames each text stays up.
    if (shown.empty() || shown.back() != text->text) shown.push_back(text->text);
    context.Step();
  }
  EXPECT_NEAR(engine::Time::time() - start, 1.0f, 0.05f);
  EXPECT_EQ(shown, (std::vector<std::string>{"加载中", "加载中.", "加载中..", "加载中..."}));
  ASSERT_EQ(ActiveScene(), "GameScene");
  context.Step();
  ASSERT_NE(context.gameManager(), nullptr);
  EXPECT_EQ(context.FindComponent<engine::ui::Text>("Game/UI/HUD/LevelText")->text, "关卡 1");
}

// Remote values answered from a table, for the loading delay.
class FixedRemote : public sdk::RemoteConfig {
 public:
  bool IsFetched() const override { return true; }
  int32_t GetInt(std::string_view, int32_t d) override { return d; }
  int64_t GetLong(std::string_view, int64_t d) override { return d; }
  // Only the loading delay is answered, with 0; other keys give back the caller's default, so the
  // rest of the game runs as if nothing were configured.
  float GetFloat(std::string_view key, float d) override {
    return key == "mt_delay_first_loading_duration" ? 0.0f : d;
  }
  bool GetBool(std::string_view, bool d) override { return d; }
  std::string GetString(std::string_view, std::string_view d) override { return std::string(d); }
};

TEST(StartUpTest, NoRemoteLoadingDelayLoadsTheGameSceneAtOnce) {
  kvtest::GameTestContext context;
  FixedRemote remote;
  // Set before the scene is loaded, so that the loading code already finds the zero delay when it
  // asks.
  Game::GenericSystems::MonetizationSystems::PublisherExtension::SetRemoteConfigForTests(&remote);
  context.LoadScene("Loading");
  ASSERT_EQ(ActiveScene(), "Loading");
  // Loading still becomes the active scene first; a single step then moves on, where the default
  // delay takes about a second.
  context.Step();
  EXPECT_EQ(ActiveScene(), "GameScene");
}

}  // namespace
