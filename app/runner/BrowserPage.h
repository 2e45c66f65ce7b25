#pragma once
// The browser build's side of the page around the canvas (web/shell.html): it tells the page
// how start-up goes (the page hides its loading bar at the first frame and shows readable
// messages on failures), and answers the page's probe of what the player sees, which the
// browser test reads.
#include <cstdint>
#include <string_view>

namespace kelvor::app {

class BrowserPage {
 public:
  BrowserPage() = delete;

  // Calls Module.kvNotice(what, detail) on the page when it has one: "firstFrame",
  // "startFailed", and the storage notices of engine::BrowserStorage.
  static void Notice(std::string_view what, std::string_view detail = {});
  // The number of frames the app has run, for the probe.
  static void SetFrames(int64_t frames);
};

}  // namespace kelvor::app
