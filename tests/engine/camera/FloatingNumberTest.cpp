/*
 * Drives a floating number with hand-picked time steps and reads back its transform, label colour
 * and active flag. The first test follows one showing from start to hidden and then shows the same
 * object again. The second passes a transform to Show, moves it and expects the number to go
 * along. Linear easing keeps each expected value a plain fraction of the elapsed time.
 */
#include "engine/camera/FloatingNumber.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextLabel.h"

namespace {

using engine::GameObject;
using engine::camera::FloatingNumber;

TEST(FloatingNumberTest, RisesFromItsPointAndFadesThenHides) {
  engine::Engine engine;
  GameObject& object = GameObject::Create("Number");
  auto& label = object.AddComponent<engine::render::TextLabel>();
  auto& number = object.AddComponent<FloatingNumber>();
  number.riseDistance = 2.0f;
  number.duration = 1.0f;
  number.riseEase = engine::Ease::Linear;
  number.fadeStart = 0.5f;

  number.Show(3, {1, 2, 3});
  EXPECT_EQ(label.text, "+3");
  EXPECT_FLOAT_EQ(object.transform().position().y, 2.0f);

  // A quarter of the duration lifts it by 0.25 * 2 = 0.5, while the fade waits for fadeStart at
  // 0.5.
  engine.Tick(0.25f);
  EXPECT_NEAR(object.transform().position().y, 2.5f, 1e-5f);
  EXPECT_FLOAT_EQ(label.color.a, 1.0f);
  engine.Tick(0.25f);
  engine.Tick(0.25f);
  // At 0.75 s the rise is 1.5, and the fade is halfway through its stretch from 0.5 to 1.
  EXPECT_NEAR(object.transform().position().y, 3.5f, 1e-5f);
  EXPECT_NEAR(label.color.a, 0.5f, 1e-5f);
  EXPECT_TRUE(object.activeSelf());

  engine.Tick(0.25f);
  EXPECT_FALSE(number.playing());
  EXPECT_FALSE(object.activeSelf());
  EXPECT_FLOAT_EQ(label.color.a, 0.0f);

  // A pooled number shows again; negatives carry their own sign.
  number.Show(-2, {0, 0, 0});
  EXPECT_TRUE(object.activeSelf());
  EXPECT_EQ(label.text, "-2");
}

TEST(FloatingNumberTest, TrailsAMovingStartPoint) {
  engine::Engine engine;
  GameObject& runner = GameObject::Create("Runner");
  GameObject& object = GameObject::Create("Number");
  object.AddComponent<engine::render::TextLabel>();
  auto& number = object.AddComponent<FloatingNumber>();
  number.riseEase = engine::Ease::Linear;
  number.Show(5, {0, 1, 0}, &runner.transform());
  runner.transform().SetPosition({0, 0, 4});
  engine.Tick(0.1f);
  EXPECT_FLOAT_EQ(object.transform().position().z, 4.0f);
}

}  // namespace
