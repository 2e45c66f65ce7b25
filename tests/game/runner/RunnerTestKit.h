#pragma once
// The runner's test world: the real game scene with the small runner level of
// content/tests/runner (the shipped runner on a long empty track, start value 7), stepped at one
// physics step per frame. Tests put trays and holes on the track or drive the column directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/FollowTarget.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLabel.h"
#include "game/frame/GameManager.h"
#include "game/frame/Level.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/services/CameraManager.h"
#include "game/frame/LevelManager.h"
#include "game/frame/Singleton.h"
#include "game/runner/CollectableHolderPoint.h"
#include "game/runner/CollectableStack.h"
#include "game/runner/Player.h"
#include "game/runner/PlayerForwardMovement.h"
#include "game/runner/PlayerHolder.h"
#include "support/GameTestContext.h"

namespace kvtest {

class RunnerTest : public ::testing::Test {
 protected:
  using CollectableStack = Game::Scripts::InGame::CollectableStack;
  using Player = Game::Scripts::InGame::Player;

  static GameTestOptions FiftyHertz() {
    GameTestOptions options;
    options.frameSeconds = 0.02f;
    return options;
  }

  GameTestContext context{FiftyHertz()};

  void SetUp() override {
    context.LoadScene();
    auto* levels = context.levelManager();
    levels->levelList = {context.Prefab<KelvorCore::Scripts::LevelMono>(fixture)};
    levels->LoadLevel(0);
    context.Step(2);
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(Main(), nullptr);
  }

  std::string fixture = "tests/runner/RunnerLevel.json";

  Player* player() const { return KelvorCore::Scripts::Singleton::Get<Player>(); }
  Game::Scripts::InGame::Level* level() const {
    return KelvorCore::Scripts::Singleton::Get<Game::Scripts::InGame::Level>();
  }
  Game::Scripts::InGame::PlayerForwardMovement& mover() const { return *player()->PlayerHolder()->ForwardMovement(); }
  engine::Transform& holder() const { return player()->PlayerHolder()->transform(); }
  CollectableStack* Main() const { return player()->MainCollectable.get(); }
  std::vector<CollectableStack*> Column() const {
    std::vector<CollectableStack*> trays;
    for (const auto& tray : player()->CollectedCollectableStacksList) trays.push_back(tray.get());
    return trays;
  }
  std::vector<int> ColumnValues() const {
    std::vector<int> values;
    for (CollectableStack* tray : Column()) values.push_back(tray == nullptr ? -999 : tray->TotalValue);
    return values;
  }

  // A tray (or any track prefab) on the track under the level, awake and started.
  engine::GameObject& Place(const std::string& prefab, engine::Vector3 position) {
    auto made = engine::Instantiate(engine::AssetRef<engine::Prefab>(context.assets(), prefab), position,
                                    engine::Quaternion::identity(), &level()->transform());
    EXPECT_TRUE(made) << prefab;
    context.Step();
    return *made.value();
  }
  CollectableStack& PlaceTray(int value, engine::Vector3 position) {
    auto made = engine::Instantiate(context.Prefab<CollectableStack>(value < 0 ? "prefabs/runner/TrayNegative.json"
                                                                               : "prefabs/runner/Tray.json"),
                                    position, engine::Quaternion::identity(), &level()->transform());
    EXPECT_TRUE(made);
    CollectableStack& tray = *made.value();
    tray.collectPoint = value;
    context.Step();
    return tray;
  }
  // Trays far down the track that join the column at once, as if touched.
  void Carry(const std::vector<int>& values) {
    for (int value : values) {
      CollectableStack& tray = PlaceTray(value, {0, 0, 250});
      tray.AddToPlayer(false);
    }
    context.Step();
  }
  void StartRun() { context.Tap(GameTestContext::PlayArea()); }
  bool Shown(const char* path) const { return context.Find(path)->activeInHierarchy(); }
};

}  // namespace kvtest
