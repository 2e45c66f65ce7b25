// The popup gallery through the game executable, headless, as its scripted taps drive it: each
// button (a layout binding) opens its popup, and the popup's own buttons take it away again: the
// mini offer claimed by its two unlock taps, the offers and the menu closed, the gift skipped once
// its skip button has come, the lesson dismissed.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "support/RunGame.h"

namespace {

namespace fs = std::filesystem;
using kvtest::Content;
using kvtest::Runner;

TEST(PopupGalleryRun, EveryButtonOpensItsPopupAndThePopupsOwnButtonsCloseIt) {
  ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
  std::random_device seed;
  const fs::path data = fs::temp_directory_path() / ("kv_gallery_" + std::to_string(seed()));
  const kvtest::GameRun run =
      kvtest::RunGame("--view tests/popups/PopupGallery.json --replay " +
                      (Content() / "tests" / "popups" / "gallery_taps.json").string() + " --frames 1230 --data-dir " +
                      data.string());
  fs::remove_all(data);
  const std::string& output = run.output;
  ASSERT_EQ(run.status, 0) << output;
  EXPECT_NE(output.find(" 0 error(s)"), std::string::npos) << output;

  // In this order, each popup gone before the next opens.
  size_t at = 0;
  for (const char* type : {"MiniOffer", "OfferCentered", "OfferZoneCentered", "PopupClaim", "LessonMenu",
                           "PopupUpgradeSingle"}) {
    for (const char* what : {" opened", " closed"}) {
      const std::string line = std::string("PopupManager: ") + type + what;
      const size_t found = output.find(line, at);
      ASSERT_NE(found, std::string::npos) << line << " after offset " << at << "\n" << output;
      at = found + line.size();
    }
  }
}

}  // namespace
