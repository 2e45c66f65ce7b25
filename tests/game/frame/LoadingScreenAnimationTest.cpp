/*
 * Steps the game loop and watches the text that a loading animation writes to its label. The label
 * starts empty, and the first text written is the second entry of the pattern, because the index
 * advances before it is shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/frame/LoadingScreenAnimation.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::LoadingScreenAnimation;

// The label's texts at each 0.3 s step, for `steps` steps.
std::vector<std::string> Shown(kvtest::GameTestContext& context, const std::vector<std::string>& pattern, int steps) {
  engine::GameObject& object = engine::GameObject::Create("Loading");
  auto& label = object.AddComponent<engine::ui::Text>();
  auto& animation = object.AddComponent<LoadingScreenAnimation>();
  animation.loadingText = &label;
  animation.stringPatternList = pattern;
  std::vector<std::string> shown;
  std::string last = label.text;
  // Ends only after enough text changes, so a pattern whose entries are all equal would keep it
  // running forever; the one-entry case below steps by time instead.
  while (static_cast<int>(shown.size()) < steps) {
    context.Step();
    if (label.text != last) shown.push_back(last = label.text);
  }
  engine::Destroy(object);
  return shown;
}

TEST(LoadingScreenAnimationTest, CyclesFromTheSecondTextEveryStep) {
  kvtest::GameTestContext context;
  // An empty pattern falls back to four built-in texts, which wrap round to the one without dots
  // after three dots.
  EXPECT_EQ(Shown(context, {}, 5),
            (std::vector<std::string>{"加载中.", "加载中..", "加载中...", "加载中", "加载中."}));
  EXPECT_EQ(Shown(context, {"a", "b", "c", "d", "e"}, 6), (std::vector<std::string>{"b", "c", "d", "e", "a", "b"}));
}

TEST(LoadingScreenAnimationTest, StepsEveryPointThreeSecondsAndAOneEntryListShowsItsOnlyText) {
  kvtest::GameTestContext context;
  engine::GameObject& object = engine::GameObject::Create("Loading");
  auto& label = object.AddComponent<engine::ui::Text>();
  auto& animation = object.AddComponent<LoadingScreenAnimation>();
  animation.loadingText = &label;
  animation.stringPatternList = {"请稍候"};
  // Stops just short of 0.3 s; the next 0.05 s brings the total to 0.33 s and crosses it.
  context.StepSeconds(0.28f);
  EXPECT_EQ(label.text, "");
  context.StepSeconds(0.05f);
  EXPECT_EQ(label.text, "请稍候");
  context.StepSeconds(1.0f);
  EXPECT_EQ(label.text, "请稍候");
}

}  // namespace
