/*
 * Checks how touch controls are read from JSON and how the resulting actions behave. Load and
 * Parse give a result that is either an asset or an error text, so each test asserts success or
 * failure before it looks inside. From the asset the path goes through a map found by name to an
 * action and its bindings. The last test goes on to enable actions and drive them with a simulated
 * finger: touches are queued on the test context, and Step lets them through to the subscribed
 * events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/input/InputActionAsset.h"
#include "game/input/TouchControls.h"
#include "support/GameTestContext.h"

namespace {

using KelvorCore::Scripts::InputAction;
using KelvorCore::Scripts::InputActionAsset;
using KelvorCore::Scripts::InputActionType;

TEST(InputActionAssetTest, ShippedTouchControlsHoldTheTwoMapsAsDesigned) {
  kvtest::GameTestContext context;
  auto loaded = InputActionAsset::Load({context.assets(), "input/TouchControls.json"});
  ASSERT_TRUE(loaded) << loaded.ErrorText();
  const InputActionAsset& asset = *loaded.value();
  EXPECT_EQ(asset.name(), "TouchControls");
  EXPECT_TRUE(asset.controlSchemes().empty());
  struct Row {
    const char* map;
    const char* action;
    InputActionType type;
    const char* expected;
    bool initialCheck;
    const char* path;
    const char* interaction;
  };
  // The two maps share three action names but not their settings, so a lookup must go through the
  // map. TouchPress has a press interaction only in Touch, and TouchPosition is a Value with an
  // initial check in Touch but a PassThrough without one in Swipe.
  const std::vector<Row> rows = {
      {"Touch", "TouchInput", InputActionType::PassThrough, "", false, "<Touchscreen>/primaryTouch", ""},
      {"Touch", "TouchPress", InputActionType::Button, "Button", false, "<Touchscreen>/primaryTouch/press",
       "Press(behavior=2)"},
      {"Touch", "TouchPosition", InputActionType::Value, "Vector2", true, "<Touchscreen>/primaryTouch/position", ""},
      {"Swipe", "TouchInput", InputActionType::PassThrough, "", false, "<Touchscreen>/primaryTouch", ""},
      {"Swipe", "TouchPress", InputActionType::Button, "Button", false, "<Touchscreen>/primaryTouch/press", ""},
      {"Swipe", "TouchPosition", InputActionType::PassThrough, "Vector2", false,
       "<Touchscreen>/primaryTouch/position", ""},
      {"Swipe", "TouchDelta", InputActionType::PassThrough, "", false, "<Touchscreen>/delta", ""},
  };
  // The loop below finds each of the seven rows in the asset. Equal totals add the other
  // direction: an action in the asset without a row here fails the test.
  size_t actions = 0;
  for (const auto& map : asset.maps()) actions += map->actions().size();
  EXPECT_EQ(actions, rows.size());
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.map) + "/" + row.action);
    const auto* map = asset.FindActionMap(row.map);
    ASSERT_NE(map, nullptr);
    const InputAction* action = map->FindAction(row.action);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->type(), row.type);
    EXPECT_EQ(action->expectedControlType(), row.expected);
    EXPECT_EQ(action->initialStateCheck(), row.initialCheck);
    // Fatal on a wrong count, because the checks after it index the first binding.
    ASSERT_EQ(action->bindings().size(), 1u);
    EXPECT_EQ(action->bindings()[0].path, row.path);
    EXPECT_EQ(action->bindings()[0].interactions, row.interaction);
    EXPECT_EQ(action->bindings()[0].groups, "");
    EXPECT_EQ(action->bindings()[0].processors, "");
  }
  // Comes last because the move hands the asset over to TouchControls; the reference asset must
  // not be used after it.
  EXPECT_TRUE(KelvorCore::Scripts::TouchControls::FromAsset(std::move(loaded.value())));
}

TEST(InputActionAssetTest, ProblemsNameTheirPlace) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // The first four documents are each wrong in one place, and the expected text leads there by
  // file name, keys and zero-based indexes: /maps/0/bindings/0/path is the path of the first
  // binding in the first map. A missing top-level key is named without such a path.
  const std::vector<Case> cases = {
      {R"json({"name": "T", "controlSchemes": [], "maps": [{"name": "M", "actions": [{"name": "A", "type": "Stick"}],
          "bindings": []}]})json",
       "t.json: /maps/0/actions/0/type: unknown action type \"Stick\""},
      {R"json({"name": "T", "controlSchemes": [], "maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
          "bindings": [{"action": "A", "path": "<Mouse>/leftButton"}]}]})json",
       "t.json: /maps/0/bindings/0/path: unknown control path \"<Mouse>/leftButton\""},
      {R"json({"name": "T", "controlSchemes": [], "maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
          "bindings": [{"action": "B", "path": "<Touchscreen>/delta"}]}]})json",
       "t.json: /maps/0/bindings/0/action: no action \"B\" in map \"M\""},
      {R"json({"name": "T", "controlSchemes": [], "maps": [{"name": "M", "actions": [{"name": "A", "type": "Button"}],
          "bindings": [{"action": "A", "path": "<Touchscreen>/delta", "interactions": "Hold"}]}]})json",
       "t.json: /maps/0/bindings/0/interactions: unknown interaction \"Hold\""},
      {R"json({"name": "T", "controlSchemes": []})json", "t.json: missing \"maps\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    auto parsed = InputActionAsset::Parse(c.json, "t.json");
    ASSERT_FALSE(parsed);
    EXPECT_NE(parsed.ErrorText().find(c.problem), std::string::npos) << parsed.ErrorText();
  }
}

TEST(InputActionAssetTest, PressInteractionsDecideWhenAButtonPerforms) {
  kvtest::GameTestContext context;
  auto parsed = InputActionAsset::Parse(
      R"json({"name": "T", "controlSchemes": [], "maps": [{"name": "M",
          "actions": [{"name": "Plain", "type": "Button"}, {"name": "Release", "type": "Button"},
                      {"name": "Both", "type": "Button"}, {"name": "Where", "type": "Value", "initialStateCheck": true}],
          "bindings": [{"action": "Plain", "path": "<Touchscreen>/primaryTouch/press"},
                       {"action": "Release", "path": "<Touchscreen>/primaryTouch/press", "interactions": "Press(behavior=1)"},
                       {"action": "Both", "path": "<Touchscreen>/primaryTouch/press", "interactions": "Press(behavior=2)"},
                       {"action": "Where", "path": "<Touchscreen>/primaryTouch/position"}]}]})json",
      "t.json");
  ASSERT_TRUE(parsed) << parsed.ErrorText();
  auto& map = *parsed.value()->FindActionMap("M");
  std::vector<std::string> seen;
  for (const auto& action : map.actions()) {
    // Copied into each callback, since this local ends with the loop pass while the callbacks run
    // later, during the steps.
    const std::string name = action->name();
    action->started.Subscribe([&seen, name](const auto&) { seen.push_back(name + " started"); });
    action->performed.Subscribe([&seen, name](const auto&) { seen.push_back(name + " performed"); });
    action->canceled.Subscribe([&seen, name](const auto&) { seen.push_back(name + " canceled"); });
  }
  // The buttons are enabled before the finger goes down and after the callbacks are in place, so
  // no event is missed. Where is held back until the touch is under way.
  map.FindAction("Plain")->Enable();
  map.FindAction("Release")->Enable();
  map.FindAction("Both")->Enable();
  context.TouchDown(0, {10, 10});
  context.Step();
  // Enabled while the finger is down, the value action starts at once.
  map.FindAction("Where")->Enable();
  context.TouchUp(0, {10, 10});
  context.Step();
  // The three buttons see the same press and release and differ only in when they perform. Plain
  // performs on the press, behavior=1 on the release, and behavior=2 on both, so Both performs
  // twice between one start and one cancel. Each button starts on the press and is canceled on the
  // release, after performing there if it does so. Where has its entries between the two, because
  // it was enabled after the first step.
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Plain started", "Plain performed", "Release started", "Both started", "Both performed",
                      "Where started", "Where performed", "Plain canceled", "Release performed", "Release canceled",
                      "Both performed", "Both canceled"}));
  // The release neither cancels the value action nor clears it: it still reads the last position
  // after the finger is up.
  EXPECT_EQ(map.FindAction("Where")->ReadVector2(), engine::Vector2(10, 10));
  seen.clear();
  // The buttons were already canceled by the release, so only Where is still in progress and has
  // something to cancel when the map goes off.
  map.Disable();
  EXPECT_EQ(seen, (std::vector<std::string>{"Where canceled"}));
}

}  // namespace
