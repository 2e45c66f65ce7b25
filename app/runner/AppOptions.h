#pragma once
// The command line of the game executable.
#include <optional>
#include <string>

namespace kelvor::app {

struct AppOptions {
  bool headless = false;        // no window: EGL offscreen when pictures are asked for, else none
  bool offscreen = false;       // headless: draw every frame offscreen (EGL) even without pictures
  std::string scene;            // scene name from the build list; empty: the first one
  std::string view;             // a prefab, scene or level file to look at (content-relative)
  std::optional<uint32_t> seed;
  std::string dataDir;
  std::string contentDir;
  std::string remoteConfig;
  std::string screenshot;       // PNG written after the last frame
  std::string screenshotDir;    // a PNG every second of game time, and one at the end
  std::optional<int> frames;    // stop after this many frames
  std::string replay;           // a recorded run (--record) or scripted touches (a JSON array)
  std::string record;           // write every touch and key of the run here as a replay
  float speed = 1.0f;           // game seconds per real second (headless: per 1/60 s frame)
  std::string eventServer;      // the event reporter's server, overriding platform.json
  bool autoplay = false;        // the bot plays (always headless unless --replay is given)
  int levels = 0;               // with the bot: quit after this many finished levels
  std::string debugResult;      // "win" or "fail": how the bot ends each level it started
  float skill = 1.0f;           // the bot: 0 random lane changes ... 1 the best lane
  std::string playLevel;        // play only this level file, over and over (content-relative)
  // With playLevel: play it as the random pool does after this many pool levels (its value curves).
  std::optional<int> playedRandom;
  // --simulate LEVEL: many headless bot runs of one level, summarised in a table.
  std::string simulate;
  int runs = 100;
  int jobs = 0;                 // worker processes; 0: every core
  bool json = false;            // the simulator's summary as JSON
  bool quiet = false;           // a simulated run: no reports waited for at the end
  std::string ads;              // a mode of the simulated ad network (sdk::AdsSettings::ApplyMode)
};

// Parses argv. On --help or a bad command line returns nullopt with `exitCode` set (0 for help)
// after printing to standard output or error.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace kelvor::app
