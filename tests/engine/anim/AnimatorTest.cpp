// The animator: parameter record, transitions from triggers, bools and exit times, cross-fades,
// speed and enabled, and animation events at their times (the tray's death animation).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.125f;

// A tray-like controller: Idle, Run (looping, with a footstep event), Collect (plays once and
// returns to Run), Death (the two death presets as events).
std::shared_ptr<const AnimatorController> TrayController() {
  auto c = std::make_shared<AnimatorController>();
  c->name = "Tray";
  c->parameters = {{.name = "Run", .type = AnimatorParameterType::Bool},
                   {.name = "Collect", .type = AnimatorParameterType::Trigger},
                   {.name = "Death", .type = AnimatorParameterType::Trigger},
                   {.name = "Speed", .type = AnimatorParameterType::Float, .defaultFloat = 1.5f},
                   {.name = "Lane", .type = AnimatorParameterType::Int, .defaultInt = 2}};
  AnimatorLayer layer;
  layer.name = "Base";
  layer.defaultState = "Idle";
  layer.states = {
      {.name = "Idle", .length = 1.0f, .loop = true},
      {.name = "Run", .length = 0.5f, .loop = true, .events = {{0.25f, "Step"}}},
      {.name = "Collect", .length = 0.25f},
      {.name = "Death",
       .length = 1.0f,
       .events = {{0.0f, "PlayPlayerDeathWallHit"}, {0.625f, "PlayPlayerDeathGroundHit"}}},
  };
  auto when = [](AnimatorConditionMode mode, const char* parameter) {
    return std::vector<AnimatorCondition>{{.mode = mode, .parameter = parameter}};
  };
  layer.transitions = {
      {.to = "Death", .conditions = when(AnimatorConditionMode::If, "Death")},
      {.from = "Idle", .to = "Run", .conditions = when(AnimatorConditionMode::If, "Run"), .duration = 0.25f},
      {.from = "Run", .to = "Idle", .conditions = when(AnimatorConditionMode::IfNot, "Run")},
      {.from = "Run", .to = "Collect", .conditions = when(AnimatorConditionMode::If, "Collect")},
      {.from = "Collect", .to = "Run", .exitTime = 1.0f},
  };
  c->layers = {layer};
  return c;
}

class AnimatorTest : public ::testing::Test {
 protected:
  Engine engine;
  Animator& animator = GameObject::Create("Tray").AddComponent<Animator>(TrayController());
  std::vector<std::string> events;

  void SetUp() override {
    animator.animationEvent.Subscribe([this](const std::string& name) { events.push_back(name); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Tick(kFrame);
  }
};

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndReadBackWhatWasSet) {
  EXPECT_FALSE(animator.GetBool("Run"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 1.5f);
  EXPECT_EQ(animator.GetInteger("Lane"), 2);
  animator.SetBool("Run", true);
  animator.SetFloat("Speed", -0.25f);
  animator.SetInteger(Animator::StringToHash("Lane"), -3);
  EXPECT_TRUE(animator.GetBool(Animator::StringToHash("Run")));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), -0.25f);
  EXPECT_EQ(animator.GetInteger("Lane"), -3);

  animator.SetTrigger("Death");
  EXPECT_TRUE(animator.GetTrigger("Death"));
  animator.ResetTrigger("Death");
  EXPECT_FALSE(animator.GetTrigger("Death"));
  EXPECT_EQ(animator.TriggerCount("Death"), 1);
}

TEST_F(AnimatorTest, UndeclaredParametersAreRecordedWithOneWarning) {
  LogCapture log;
  animator.SetTrigger("Money");
  animator.SetTrigger("Money");
  EXPECT_TRUE(animator.GetTrigger("Money"));
  EXPECT_EQ(animator.TriggerCount("Money"), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Money' does not exist"));

  // Without a controller an animator is a plain record, and says nothing.
  Animator& bare = GameObject::Create("Hand").AddComponent<Animator>();
  bare.SetBool("Run", true);
  bare.SetTrigger("Money");
  Frames(2);
  EXPECT_TRUE(bare.GetBool("Run"));
  EXPECT_TRUE(bare.GetTrigger("Money"));
  EXPECT_EQ(bare.currentStateName(), "");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AnimatorTest, TransitionsFollowBoolsTriggersAndExitTimes) {
  EXPECT_EQ(animator.currentStateName(), "Idle");
  animator.SetBool("Run", true);
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Run");
  EXPECT_TRUE(animator.IsInTransition());
  EXPECT_EQ(animator.previousStateName(), "Idle");
  EXPECT_FLOAT_EQ(animator.transitionProgress(), 0.5f);
  Frames(1);
  EXPECT_FALSE(animator.IsInTransition());
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);

  // A trigger fires one transition and is consumed by it.
  animator.SetTrigger("Collect");
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Collect");
  EXPECT_FALSE(animator.GetTrigger("Collect"));
  Frames(1);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.0f);  // a one-shot state stops at its end
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Run");     // exit time 1 leads back

  animator.SetBool("Run", false);
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Idle");
}

TEST_F(AnimatorTest, DeathEventsArriveOnceEachAtTheirTimes) {
  animator.SetBool("Run", true);
  Frames(3);
  events.clear();
  animator.SetTrigger("Death");
  Frames(1);  // enters Death and plays 0 .. 0.125
  EXPECT_EQ(animator.currentStateName(), "Death");
  EXPECT_EQ(events, (std::vector<std::string>{"PlayPlayerDeathWallHit"}));
  Frames(3);  // 0.5: the ground hit at 0.625 is still ahead
  EXPECT_EQ(events.size(), 1u);
  Frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{"PlayPlayerDeathWallHit", "PlayPlayerDeathGroundHit"}));
  Frames(12);  // the state holds its last pose; nothing repeats
  EXPECT_EQ(events.size(), 2u);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 1.0f);
  // A trigger from any state does not restart the state it leads to.
  animator.SetTrigger("Death");
  Frames(2);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(AnimatorTest, LoopingStatesRaiseTheirEventsOncePerLoop) {
  animator.SetBool("Run", true);
  animator.Play("Run");
  Frames(1);
  EXPECT_TRUE(events.empty());
  Frames(1);  // 0.25
  EXPECT_EQ(events.size(), 1u);
  Frames(8);  // 1.25: loops at 0.75 and 1.25
  EXPECT_EQ(events.size(), 3u);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 2.5f);
  EXPECT_FLOAT_EQ(animator.stateTime(), 0.25f);
}

TEST_F(AnimatorTest, SpeedScalesTimeAndADisabledAnimatorHoldsStill) {
  animator.Play("Death");
  animator.SetSpeed(2.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
  animator.SetEnabled(false);
  Frames(4);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
  EXPECT_EQ(events.size(), 1u);
  animator.SetEnabled(true);
  animator.SetSpeed(0.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, CrossFadeAndPlaySwitchAtOnceAndRefuseUnknownStates) {
  LogCapture log;
  animator.CrossFade("Death", 0.5f);
  EXPECT_EQ(animator.currentStateName(), "Death");
  EXPECT_EQ(animator.previousStateName(), "Idle");
  Frames(2);
  EXPECT_FLOAT_EQ(animator.transitionProgress(), 0.5f);
  animator.CrossFade("Nowhere", 0.0f);
  animator.Play("Run", 1);
  EXPECT_EQ(animator.currentStateName(), "Death");
  EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
  animator.Play("Death", 0, 0.5f);  // part-way in: the wall hit at 0 is skipped
  events.clear();
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"PlayPlayerDeathGroundHit"}));
}

TEST_F(AnimatorTest, AnEventHandlerMaySwitchStateOrDestroyTheAnimator) {
  // Switching from a handler stops the old state's events of that step.
  animator.Play("Death", 0, 0.5f);
  animator.animationEvent.Subscribe([this](const std::string& name) {
    if (name == "PlayPlayerDeathGroundHit") animator.Play("Idle");
  });
  Frames(1);
  EXPECT_EQ(animator.currentStateName(), "Idle");

  // Destroyed by its first event: no event follows once the object is gone.
  GameObject& doomed = GameObject::Create("Doomed");
  Animator& other = doomed.AddComponent<Animator>(TrayController());
  other.Play("Death");
  int heard = 0;
  other.animationEvent.Subscribe([&](const std::string&) {
    ++heard;
    Destroy(doomed);
  });
  Frames(8);
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(FindObjectsOfType<Animator>().size(), 1u);
}

}  // namespace
