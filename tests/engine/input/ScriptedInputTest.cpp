/*
 * Checks how JSON input scripts are read and how they are replayed through the input service.
 * Loading gives either an input or an error text that names the source and the place of the fault.
 * A loaded script is handed to the service as a backend, and from then on engine ticks move it
 * forward. The replay tests tick in steps of 0.02 s and check in which frame an event shows up.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/input/ScriptedInput.h"

using engine::Input;
using engine::ScriptedInput;
using engine::TouchPhase;

namespace {

// Places are given as paths into the JSON with indices from 0, so /1/t is the time of the second
// event. Touch and key events accept different fields: "x" is required for the one and unknown for
// the other.
TEST(ScriptedInputTest, RejectsBadScriptsNamingThePath) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {"{", "replay.json: not valid JSON"},
      {"{}", "replay.json: /: expected an array of events"},
      {"[1]", "replay.json: /0: expected an object"},
      {R"([{"t":0,"finger":0,"phase":"began","x":1}])", "replay.json: /0: missing \"y\""},
      {R"([{"t":0,"finger":0,"phase":"began","x":1,"y":2},{"t":"a","finger":0,"phase":"ended","x":1,"y":2}])",
       "replay.json: /1/t: expected a number"},
      {R"([{"t":-1,"finger":0,"phase":"began","x":1,"y":2}])", "replay.json: /0/t: expected a time of 0 or more"},
      {R"([{"t":0,"finger":1.5,"phase":"began","x":1,"y":2}])", "replay.json: /0/finger: expected an integer"},
      {R"([{"t":0,"finger":-1,"phase":"began","x":1,"y":2}])", "replay.json: /0/finger: expected an integer"},
      {R"([{"t":0,"finger":0,"phase":"pressed","x":1,"y":2}])", "replay.json: /0/phase: expected one of"},
      {R"([{"t":0,"finger":0,"phase":"began","x":1,"y":2,"z":3}])", "replay.json: /0/z: unknown field"},
      {R"([{"t":0,"key":"F13","phase":"down"}])", "replay.json: /0/key: expected a key name"},
      {R"([{"t":0,"key":"F1","phase":"began"}])", "replay.json: /0/phase: expected \"down\" or \"up\""},
      {R"([{"t":0,"key":"F1","phase":"down","x":1}])", "replay.json: /0/x: unknown field of a key event"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto result = ScriptedInput::FromJson(c.json, "replay.json");
    EXPECT_EQ(result.input, nullptr);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // The message may go on, for example with the names allowed after "expected one of".
    EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
  }
}

TEST(ScriptedInputTest, MissingFileIsAnError) {
  auto result = ScriptedInput::FromFile("/nonexistent/replay.json");
  EXPECT_EQ(result.input, nullptr);
  EXPECT_NE(result.error.find("'/nonexistent/replay.json'"), std::string::npos) << result.error;
  EXPECT_NE(result.error.find("No such file"), std::string::npos) << result.error;
}

TEST(ScriptedInputTest, DeliversEventsInTheFrameTheirTimeIsReached) {
  engine::Engine engine;
  auto& input = engine.GetOrAddService<engine::InputService>();
  const std::string path = ::testing::TempDir() + "scripted_input_test.json";
  {
    // Out of order on purpose: events are replayed by time. 0.1 is reached at the fifth
    // 0.02 s frame even though the float sum of the steps falls just short of it.
    std::ofstream out(path);
    // The inner block closes the stream, so the text is on disk before the file is loaded.
    out << R"([{"t": 0.1, "finger": 0, "phase": "moved", "x": 20, "y": 10},
               {"t": 0.0, "finger": 0, "phase": "began", "x": 10, "y": 10},
               {"t": 0.1, "key": "F1", "phase": "down"},
               {"t": 0.15, "finger": 0, "phase": "ended", "x": 30, "y": 10}])";
  }
  auto loaded = ScriptedInput::FromFile(path);
  // Removed before the first tick, so the replay cannot depend on opening the file again.
  std::remove(path.c_str());
  ASSERT_NE(loaded.input, nullptr) << loaded.error;
  // The cast holds because the backend just added is the loaded script itself.
  auto& script = static_cast<ScriptedInput&>(input.AddBackend(std::move(loaded.input)));
  EXPECT_FLOAT_EQ(script.duration(), 0.15f);

  std::vector<std::string> seen;
  for (int frame = 0; frame < 10; ++frame) {
    engine.Tick(0.02f);
    std::string line = std::to_string(frame) + ":";
    for (const auto& t : Input::touches()) line += " " + std::string(engine::TouchPhaseName(t.phase));
    if (Input::GetKeyDown(engine::Key::F1)) line += " F1";
    seen.push_back(line);
  }
  // Frame n ends at (n + 1) * 0.02 s. Frame 4 reaches 0.1, where the move and the key arrive
  // together. Frame 6 ends at 0.14 and frame 7 at 0.16, so the end at 0.15 falls in frame 7.
  EXPECT_EQ(seen, (std::vector<std::string>{"0: began", "1: stationary", "2: stationary", "3: stationary",
                                            "4: moved F1", "5: stationary", "6: stationary", "7: ended", "8:",
                                            "9:"}));
  EXPECT_TRUE(script.finished());
}

// The first tick reaches 0.02 and delivers nothing, the second reaches 0.04. The touch still
// carries 0.031, its time in the script and not that of the frame.
TEST(ScriptedInputTest, TouchTimeIsTheScriptedTime) {
  engine::Engine engine;
  auto& input = engine.GetOrAddService<engine::InputService>();
  auto loaded = ScriptedInput::FromJson(R"([{"t": 0.031, "finger": 0, "phase": "began", "x": 1, "y": 2}])");
  ASSERT_NE(loaded.input, nullptr) << loaded.error;
  input.AddBackend(std::move(loaded.input));
  engine.Tick(0.02f);
  EXPECT_EQ(Input::touchCount(), 0);
  engine.Tick(0.02f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_FLOAT_EQ(Input::GetTouch(0).time, 0.031f);
}

}  // namespace
