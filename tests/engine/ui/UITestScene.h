#pragma once
// A small world for UI tests: an engine, a 1080 x 1920 screen and a canvas, plus helpers that add
// laid-out elements.
#include <gtest/gtest.h>

#include <string>

#include "RecordingCanvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIService.h"

namespace kvtest {

class UITestScene : public ::testing::Test {
 protected:
  engine::Engine engine;
  engine::ui::UIService& ui = engine.GetOrAddService<engine::ui::UIService>();
  engine::GameObject& canvasObject = engine::GameObject::Create("Canvas");
  engine::ui::Canvas& canvas = canvasObject.AddComponent<engine::ui::Canvas>();

  // An element with a RectTransform: anchors meeting at `anchor` unless `anchorMax` is given.
  engine::GameObject& Element(const std::string& name, engine::GameObject& parent, engine::Vector2 anchor,
                              engine::Vector2 position, engine::Vector2 size,
                              engine::Vector2 pivot = {0.5f, 0.5f}) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent.transform());
    auto& rt = go.AddComponent<engine::ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    rt.pivot = pivot;
    return go;
  }
  // A centred element with an Image of `color`.
  engine::ui::Image& Box(const std::string& name, engine::GameObject& parent, engine::Vector2 position,
                         engine::Vector2 size, engine::Color color = engine::Color::white()) {
    auto& image = Element(name, parent, {0.5f, 0.5f}, position, size).AddComponent<engine::ui::Image>();
    image.color = color;
    return image;
  }
  static engine::ui::RectTransform& Rt(engine::GameObject& go) {
    return *go.GetComponent<engine::ui::RectTransform>();
  }
};

// Rectangles compared within a small tolerance (layout goes through float maps).
inline ::testing::AssertionResult RectNear(const engine::Rect& actual, const engine::Rect& expected,
                                           float eps = 1e-3f) {
  auto near = [&](float a, float b) { return std::fabs(a - b) <= eps; };
  if (near(actual.x, expected.x) && near(actual.y, expected.y) && near(actual.width, expected.width) &&
      near(actual.height, expected.height)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                       << actual.height << ") expected (" << expected.x << ", " << expected.y
                                       << ", " << expected.width << ", " << expected.height << ")";
}

}  // namespace kvtest
