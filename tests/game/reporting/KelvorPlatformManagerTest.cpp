#include "game/reporting/KelvorPlatformManager.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ReporterContext.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "game/reporting/ComManager.h"
#include "game/reporting/KelvorAnalyticsManager.h"
#include "game/reporting/ReportingComponents.h"

namespace {

using namespace kv_reporting_test;
using KelvorCore::Scripts::ComManager;
using KelvorCore::Scripts::KelvorAnalyticsManager;
using KelvorCore::Scripts::KelvorInGameEventManager;
using KelvorCore::Scripts::KelvorPlatformManager;

}  // namespace

TEST(KelvorPlatformManager, StartsThePlayTimeReporterFirstSoBatchesCarryThePlayerId) {
  ReporterContext ctx;
  engine::GameObject& platform = engine::GameObject::Create("Platform");
  platform.AddComponent<KelvorPlatformManager>();
  ASSERT_NE(platform.GetComponent<ComManager>(), nullptr);
  ASSERT_NE(platform.GetComponent<KelvorAnalyticsManager>(), nullptr);

  engine::Prefs::Default().SetInt("CURRENT_LEVEL", 1);
  KelvorInGameEventManager::LevelStarted();
  ctx.Play(1.1);
  ctx.engine.SendApplicationFocus(false);
  const std::vector<engine::WebRequest> requests = ctx.Requests();
  ASSERT_EQ(requests.size(), 2u);
  const nlohmann::json batch = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(batch["AppId"], "app-1");
  EXPECT_EQ(batch["UserId"], engine::Prefs::Default().GetString("ID"));
  EXPECT_FALSE(batch["UserId"].get<std::string>().empty());
  EXPECT_EQ(HeaderList(requests[0]), kReportHeaders);
  EXPECT_EQ(nlohmann::json::parse(requests[1].body)["app_id"], "app-1");
  EXPECT_EQ(HeaderList(requests[1]), kReportHeaders);
}

TEST(KelvorPlatformManager, EachReporterCanBeLeftOutAndADesignerAppIdWins) {
  ReporterContext ctx;
  engine::GameObject& platform = engine::GameObject::Create("Platform", nullptr);
  platform.SetActive(false);
  auto& manager = platform.AddComponent<KelvorPlatformManager>();
  manager.AppID = "designer-app";
  manager.canAddAnalytics = false;
  platform.SetActive(true);
  EXPECT_NE(platform.GetComponent<ComManager>(), nullptr);
  EXPECT_EQ(platform.GetComponent<KelvorAnalyticsManager>(), nullptr);
  EXPECT_EQ(manager.AuthorizationKey, "secret-key");
  ctx.engine.SendApplicationFocus(false);
  ASSERT_EQ(ctx.Requests().size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(ctx.Requests()[0].body)["app_id"], "designer-app");

  engine::GameObject& bare = engine::GameObject::Create("Bare");
  bare.SetActive(false);
  auto& none = bare.AddComponent<KelvorPlatformManager>();
  none.canAddComManager = false;
  none.canAddAnalytics = false;
  bare.SetActive(true);
  EXPECT_EQ(bare.GetComponent<ComManager>(), nullptr);
  EXPECT_EQ(bare.GetComponent<KelvorAnalyticsManager>(), nullptr);
}

TEST(KelvorPlatformManager, DataCanSetEverythingButTheKey) {
  engine::ComponentRegistry registry;
  Game::RegisterReportingComponents(registry);
  const engine::ComponentTypeInfo* found = registry.Find("KelvorPlatformManager");
  ASSERT_NE(found, nullptr);
  const engine::ComponentTypeInfo& type = *found;
  EXPECT_EQ(type.name(), "KelvorPlatformManager");
  EXPECT_NE(type.FindField("AppID"), nullptr);
  EXPECT_NE(type.FindField("canAddComManager"), nullptr);
  EXPECT_NE(type.FindField("canAddAnalytics"), nullptr);
  EXPECT_EQ(type.FindField("AuthorizationKey"), nullptr);
}
