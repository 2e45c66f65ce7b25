/*
 * Sends scripted touches through the input service and the event system to two buttons and checks
 * what comes out: click counts, pressed state, tint and log. Play adds a temporary input backend,
 * ticks the engine over the script and removes the backend again. A press outlives its backend, so
 * a gesture can be split over several Play calls with checks in between. Event times are offsets
 * from the current unscaled time, so each script has to be built right before it is played.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <string>

#include "UITestScene.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHitTest.h"
#include "engine/core/Time.h"

using engine::Color;
using engine::Vector2;
using engine::ui::Button;

namespace {

// The next-level button of the win panel, 300 x 120 at the centre of a 1080 x 1920 screen
// (x 390..690, y 900..1020), with a label child; a second button to its right.
class ButtonTest : public kvtest::UITestScene {
 protected:
  engine::InputService& input = engine.GetOrAddService<engine::InputService>();
  engine::ui::Image& image = Box("Next", canvasObject, {0, 0}, {300, 120}, Color(0.0235f, 0.839f, 0.627f, 1));
  Button& button = image.gameObject().AddComponent<Button>();
  // Centred at x 540 + 400 = 940, which is where the tests touch it.
  engine::ui::Image& other = Box("Restart", canvasObject, {400, 0}, {300, 120});
  Button& otherButton = other.gameObject().AddComponent<Button>();
  int clicks = 0;
  int otherClicks = 0;

  void SetUp() override {
    // The label covers x 440..640 and y 930..990, so a touch on it tests that a child without a
    // button passes the press to its parent.
    auto& label = Element("Label", image.gameObject(), {0.5f, 0.5f}, {0, 0}, {200, 60}).AddComponent<engine::ui::Text>();
    label.text = "下一关";
    // Counts before the handlers that single tests add later, such as the ones that throw or
    // destroy the button.
    button.onClick.Subscribe([this] { ++clicks; });
    otherButton.onClick.Subscribe([this] { ++otherClicks; });
  }
  // Plays a script of touches, one 0.02 s frame at a time, for `frames` frames.
  void Play(const std::string& json, int frames = 10) {
    auto loaded = engine::ScriptedInput::FromJson(json, "test");
    // A failed ASSERT leaves Play but not the calling test, which goes on and fails at its own
    // checks.
    ASSERT_NE(loaded.input, nullptr) << loaded.error;
    auto& script = input.AddBackend(std::move(loaded.input));
    // The default ten frames cover 0.2 s, longer than the latest event in any script here, at 0.13
    // s.
    for (int i = 0; i < frames; ++i) engine.Tick(0.02f);
    input.RemoveBackend(script);
  }
  // Unscaled engine time, to place scripted events after what already ran.
  float Now() const { return engine::Time::unscaledTime(); }
  // Reads the clock when called, so the text goes stale once the engine ticks past that time.
  std::string At(float dt, int finger, const char* phase, float x, float y) const {
    return "{\"t\":" + std::to_string(Now() + dt) + ",\"finger\":" + std::to_string(finger) + ",\"phase\":\"" +
           phase + "\",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
  }
};

TEST_F(ButtonTest, ClickOnlyWhenReleasedOverTheButtonItWentDownOn) {
  struct Case {
    const char* name;
    // Each event holds the delay in seconds, the finger, the phase, and x and y in screen pixels.
    std::vector<std::tuple<float, int, const char*, float, float>> events;
    int clicks;
    int otherClicks;
  };
  const std::vector<Case> cases = {
      {"tap on the button", {{0.01f, 0, "began", 540, 960}, {0.05f, 0, "ended", 540, 960}}, 1, 0},
      {"tap on the label child", {{0.01f, 0, "began", 500, 950}, {0.05f, 0, "ended", 520, 950}}, 1, 0},
      {"drag off and release outside",
       {{0.01f, 0, "began", 540, 960}, {0.03f, 0, "moved", 540, 600}, {0.05f, 0, "ended", 540, 600}}, 0, 0},
      {"drag off and back",
       {{0.01f, 0, "began", 540, 960}, {0.03f, 0, "moved", 540, 600}, {0.05f, 0, "moved", 545, 965},
        {0.07f, 0, "ended", 545, 965}}, 1, 0},
      {"slide onto another button", {{0.01f, 0, "began", 540, 960}, {0.05f, 0, "ended", 940, 960}}, 0, 0},
      {"begin outside, release on it", {{0.01f, 0, "began", 540, 300}, {0.05f, 0, "ended", 540, 960}}, 0, 0},
      {"cancelled", {{0.01f, 0, "began", 540, 960}, {0.05f, 0, "cancelled", 540, 960}}, 0, 0},
      {"two fingers on two buttons",
       {{0.01f, 0, "began", 540, 960}, {0.01f, 1, "began", 940, 960}, {0.05f, 1, "ended", 940, 960},
        {0.07f, 0, "ended", 540, 960}}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share one scene, so the counters are reset for each.
    clicks = otherClicks = 0;
    std::string json = "[";
    for (const auto& [dt, finger, phase, x, y] : c.events) {
      // The text starts as a lone bracket, so a length above 1 means an event came before and a
      // comma is due.
      json += (json.size() > 1 ? "," : "") + At(dt, finger, phase, x, y);
    }
    Play(json + "]");
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(otherClicks, c.otherClicks);
    // However the gesture ended, by release or by cancel, the button must not stay pressed.
    EXPECT_FALSE(button.IsPressed());
  }
}

TEST_F(ButtonTest, NothingClicksWhenNotInteractableOrCovered) {
  // A lambda and not a string, so that each tap gets times from the moment it is played.
  const auto tap = [&] { return "[" + At(0.01f, 0, "began", 540, 960) + "," + At(0.05f, 0, "ended", 540, 960) + "]"; };
  button.interactable = false;
  Play(tap());
  EXPECT_EQ(clicks, 0);
  button.interactable = true;

  auto& group = canvasObject.AddComponent<engine::ui::CanvasGroup>();
  // The group sits on the canvas above the button, whose own interactable flag is true again by
  // now.
  group.interactable = false;
  Play(tap());
  EXPECT_EQ(clicks, 0);
  group.interactable = true;

  // A panel drawn over the button takes the touch, even when it lets raycasts through below it.
  auto& cover = Box("Cover", canvasObject, {0, 0}, {1080, 1920}, Color(0, 0, 0, 0));
  Play(tap());
  EXPECT_EQ(clicks, 0);
  // With blocksRaycasts off the same tap passes through the cover and reaches the button.
  cover.gameObject().AddComponent<engine::ui::CanvasGroup>().blocksRaycasts = false;
  Play(tap());
  EXPECT_EQ(clicks, 1);

  // Turned off while held: the release does not click.
  Play("[" + At(0.01f, 0, "began", 540, 960) + "]", 3);
  // The script is over but finger 0 never lifted, so the press is still held when the button is
  // turned off.
  EXPECT_TRUE(button.IsPressed());
  button.interactable = false;
  Play("[" + At(0.01f, 0, "ended", 540, 960) + "]", 3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, PressedTintWhileHeldOverIt) {
  kvtest::RecordingCanvas target;
  // Quad 0 is the Next image, the first box in the canvas. The old calls are cleared first, or
  // index 0 would still show the earlier drawing.
  auto drawnColor = [&] {
    target.calls.clear();
    engine::ui::DrawAllCanvases(target);
    return target.quad(0).color;
  };
  Play("[" + At(0.01f, 0, "began", 540, 960) + "]", 3);
  EXPECT_TRUE(button.IsPressed());
  EXPECT_EQ(ui.eventSystem().pressedButton(0), &button);
  EXPECT_TRUE(Color::Approximately(drawnColor(), image.color * button.pressedColor));
  // At y 500 the finger is well below the button's 900..1020. The press is suspended, not dropped:
  // moving back over the button presses it again, and the release then clicks.
  Play("[" + At(0.01f, 0, "moved", 540, 500) + "]", 3);
  EXPECT_FALSE(button.IsPressed());
  EXPECT_EQ(drawnColor(), image.color);
  Play("[" + At(0.01f, 0, "moved", 540, 960) + "]", 3);
  EXPECT_TRUE(button.IsPressed());
  Play("[" + At(0.01f, 0, "ended", 540, 960) + "]", 3);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(drawnColor(), image.color);
  EXPECT_EQ(ui.eventSystem().pressedButton(0), nullptr);
}

TEST_F(ButtonTest, DestroyedWhileHeldOrByItsOwnClick) {
  Play("[" + At(0.01f, 0, "began", 940, 960) + "]", 3);
  // The release comes in a later Play, after the object is gone, so the event system must cope
  // with a pressed button that no longer exists.
  engine::Destroy(other.gameObject());
  Play("[" + At(0.01f, 0, "ended", 940, 960) + "]", 3);
  EXPECT_EQ(otherClicks, 0);

  // Runs inside the click itself, so the button is destroyed while its own event is being handled.
  button.onClick.Subscribe([this] { engine::Destroy(image.gameObject()); });
  Play("[" + At(0.01f, 0, "began", 540, 960) + "," + At(0.05f, 0, "ended", 540, 960) + "]");
  EXPECT_EQ(clicks, 1);
  // The hit test finds nothing at the old centre, because the label went with its parent.
  EXPECT_FALSE(engine::ui::UIHitTest::IsPointerOverUI(Vector2{540, 960}));
}

TEST_F(ButtonTest, AClickHandlerThatThrowsIsLoggedAndInputGoesOn) {
  // Has to exist before the handler throws, in order to catch the log entry.
  engine::LogCapture capture;
  button.onClick.Subscribe([] { throw std::runtime_error("Settings doesn't in the ui and inspector"); });
  // The second tap is in the same script, so it shows that the exception stopped neither the
  // remaining events nor the other button.
  Play("[" + At(0.01f, 0, "began", 540, 960) + "," + At(0.05f, 0, "ended", 540, 960) + "," +
       At(0.09f, 0, "began", 940, 960) + "," + At(0.13f, 0, "ended", 940, 960) + "]");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(otherClicks, 1);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Settings doesn't in the ui and inspector"));
}

}  // namespace
