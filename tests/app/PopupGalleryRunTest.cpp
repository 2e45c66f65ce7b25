// The popup gallery through the game executable, headless, as its scripted taps drive it: each
// button (a layout binding) opens its popup, and the popup's own buttons take it away again: the
// mini offer claimed by its two unlock taps, the offers and the menu closed, the gift skipped once
// its skip button has come, the lesson dismissed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Runner() {
  return fs::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "runner" / "kelvor-runner";
}

fs::path Content() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return source ? fs::path(source) / "content" : fs::path("content");
}

TEST(PopupGalleryRun, EveryButtonOpensItsPopupAndThePopupsOwnButtonsCloseIt) {
  ASSERT_TRUE(fs::exists(Runner())) << Runner() << " is not built";
  std::random_device seed;
  const fs::path data = fs::temp_directory_path() / ("kv_gallery_" + std::to_string(seed()));
  const std::string command = Runner().string() + " --headless --content " + Content().string() +
                              " --event-server https://127.0.0.1:9 --view tests/popups/PopupGallery.json --replay " +
                              (Content() / "tests" / "popups" / "gallery_taps.json").string() +
                              " --frames 1230 --data-dir " + data.string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  fs::remove_all(data);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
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
