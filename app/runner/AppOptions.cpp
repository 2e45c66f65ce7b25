/*
 * Turns argv into an AppOptions in three stages. Options are first bound to fields of one struct,
 * or to plain locals where "not given" must stay distinct from a value. CLI11 then parses and
 * checks each value on its own, and a rule spanning several options runs after that. Last, the
 * locals are copied into their optionals and the headless default for the bot is applied. A failed
 * parse or check leaves through one catch block, so a caller gets either a complete struct or
 * nullopt with an exit code.
 */
#include "app/runner/AppOptions.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kelvor::app {

// `exitCode` is written only when nullopt is returned; on success it keeps the caller's value.
std::optional<AppOptions> ParseOptions(int argc, char** argv, int& exitCode) {
  AppOptions o;
  CLI::App cli{"Kelvor Runner"};
  cli.add_flag("--headless", o.headless, "Run without a window (EGL offscreen for screenshots)");
  cli.add_flag("--offscreen", o.offscreen, "Headless: draw every frame offscreen even without screenshots");
  cli.add_option("--scene", o.scene, "Scene to start with, by name from content/scenes/build.json");
  cli.add_option("--view", o.view, "Show a prefab, scene or level file with an orbiting camera");
  uint32_t seed = 0;
  // CLI11 keeps references to the bound variables, so they must outlive parse(). The returned
  // option pointer later tells whether the flag was typed.
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the shared random generator");
  cli.add_option("--data-dir", o.dataDir, "Folder for saves, settings and analytics");
  cli.add_option("--content", o.contentDir, "Content folder (default: the installed content/)");
  cli.add_option("--remote-config", o.remoteConfig, "JSON file of remote settings that override the shipped ones")
      ->check(CLI::ExistingFile);
  cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame");
  cli.add_option("--screenshot-dir", o.screenshotDir, "Write a PNG every second of game time into this folder");
  int frames = 0;
  auto* framesOption =
      cli.add_option("--frames", frames, "Stop after this many frames")->check(CLI::Range(1, std::numeric_limits<int>::max()));
  cli.add_option("--replay", o.replay, "Play back a run written by --record (or scripted touches, a JSON array)")
      ->check(CLI::ExistingFile);
  cli.add_option("--record", o.record, "Write every touch of the run to this file, for --replay");
  // NaN compares false with both bounds, so a plain range check would let it through.
  const CLI::Validator finite(
      [](std::string& text) {
        // The whole text has to be consumed: "1.5x" stops at the x and is refused, as is "1e50",
        // which overflows to infinity. An empty returned string means valid.
        char* end = nullptr;
        const float value = std::strtof(text.c_str(), &end);
        return end != text.c_str() && *end == 0 && std::isfinite(value) ? std::string() : "Value " + text + " is not a number";
      },
      "");
  cli.add_option("--speed", o.speed, "Game speed multiplier")->check(finite)->check(CLI::Range(0.05f, 20.0f));
  cli.add_option("--event-server", o.eventServer, "HTTPS address of the event server");
  cli.add_flag("--autoplay", o.autoplay, "Let the bot play (the default when headless without --replay)");
  // 0 is accepted and means the bot never quits by count.
  cli.add_option("--levels", o.levels, "With the bot: quit after this many finished levels")->check(CLI::Range(0, std::numeric_limits<int>::max()));
  // Checks run only on values that were typed, so the empty default passes.
  cli.add_option("--debug-result", o.debugResult, "End each level the bot started as a win or a fail")
      ->check(CLI::IsMember({"win", "fail"}));
  cli.add_option("--skill", o.skill, "The bot's skill: 0 random lane changes ... 1 always the best lane")
      ->check(finite)
      ->check(CLI::Range(0.0f, 1.0f));
  cli.add_option("--ads", o.ads, "Force the simulated ad network: always-fill, no-fill, skip or fail")
      ->check(CLI::IsMember({"always-fill", "no-fill", "skip", "fail"}));
  cli.add_option("--play-level", o.playLevel, "Play only this level file (a path inside content/), again after each result");
  int playedRandom = 0;
  auto* playedRandomOption =
      cli.add_option("--played-random", playedRandom,
                     "With --play-level or --simulate: play the level as the random pool does after this many "
                     "pool levels")
          ->check(CLI::Range(0, std::numeric_limits<int>::max()));
  cli.add_option("--simulate", o.simulate, "Play a level many times with the bot, without rendering, and print a table");
  cli.add_option("--runs", o.runs, "With --simulate: how many runs")->check(CLI::Range(1, 10000000));
  // The range starts at 1, so a jobs value of 0 can only mean the option was left out.
  cli.add_option("--jobs", o.jobs, "With --simulate: worker processes (default: every core)")->check(CLI::Range(1, 1024));
  cli.add_flag("--json", o.json, "With --simulate: print the summary as JSON");
  try {
    cli.parse(argc, argv);
    // Tests presence, not value: `--played-random 0` alone fails too. Thrown inside the try, it is
    // printed and given an exit code like CLI11's own errors.
    if (*playedRandomOption && o.playLevel.empty() && o.simulate.empty()) {
      throw CLI::ValidationError("--played-random", "needs --play-level or --simulate");
    }
  } catch (const CLI::ParseError& e) {
    exitCode = cli.exit(e);
    return std::nullopt;
  }
  // `--seed 0` therefore yields a seed of 0, while no --seed leaves nullopt.
  if (*seedOption) o.seed = seed;
  if (*framesOption) o.frames = frames;
  if (*playedRandomOption) o.playedRandom = playedRandom;
  // Must follow parsing, as it depends on two options. With --replay the flag stays as typed.
  if (o.headless && o.replay.empty()) o.autoplay = true;
  return o;
}

}  // namespace kelvor::app
