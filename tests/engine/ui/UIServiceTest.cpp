/*
 * Checks how the UI service works with the renderer and with callbacks from outside. Drawing the
 * overlay in an engine tick gives the service the renderer's size, and the canvas scale follows
 * from it. World positions can be converted only after a function for that has been set.
 */
#include <gtest/gtest.h>

#include "RecordingCanvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIService.h"

using engine::Vector2;

namespace {

TEST(UIServiceTest, DrawsAsAnOverlayOfTheRendererAtItsSize) {
  engine::Engine engine;
  auto& renderer = engine.EmplaceService<engine::render::RenderService>();  // null backend, 540 x 960
  auto& canvasObject = engine::GameObject::Create("Canvas");
  canvasObject.AddComponent<engine::ui::Canvas>();
  // Nothing here asks for the service to be created, so it has to exist once the canvas has been
  // added.
  auto& ui = *engine.GetService<engine::ui::UIService>();
  EXPECT_EQ(ui.screenSize(), Vector2(1080, 1920));
  engine.Tick(0.02f);
  EXPECT_EQ(ui.screenSize(), Vector2(static_cast<float>(renderer.screenWidth()),
                                     static_cast<float>(renderer.screenHeight())));
  // With the 540 wide null backend this is 540 / 1080 = 0.5.
  EXPECT_FLOAT_EQ(canvasObject.GetComponent<engine::ui::Canvas>()->scaleFactor(), renderer.screenWidth() / 1080.0f);
  ui.AttachToRenderer(renderer);  // attaching again adds no second overlay
  // A wrong size on purpose: the next tick must replace it with the renderer's.
  ui.SetScreenSize({1, 1});
  engine.Tick(0.02f);
  EXPECT_EQ(ui.screenSize().x, static_cast<float>(renderer.screenWidth()));
}

TEST(UIServiceTest, WorldToScreenAndSpritesComeFromWhoeverProvidesThem) {
  engine::Engine engine;
  auto& ui = engine.GetOrAddService<engine::ui::UIService>();
  EXPECT_FALSE(ui.WorldToScreenPoint({1, 2, 3}).has_value());
  EXPECT_EQ(ui.ResolveSprite("coin"), 0u);
  ui.SetWorldToScreen([](const engine::Vector3& p) { return std::optional(p * 2.0f); });
  EXPECT_EQ(ui.WorldToScreenPoint({1, 2, 3}), engine::Vector3(2, 4, 6));
}

}  // namespace
