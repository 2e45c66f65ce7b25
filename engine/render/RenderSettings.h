#pragma once
// How the render service draws: which backend, the framebuffer size and the font for text.
#include <string>

namespace engine::render {

enum class RenderBackendKind : unsigned char {
  Null,          // draws nothing; cameras, text measuring and overlays still work (tests, headless)
  EglOffscreen,  // GLES 3.0 through EGL with no display, into an offscreen framebuffer
  GlfwWindow,    // GLES 3.0 in a desktop window (needs a display)
};

struct RenderSettings {
  RenderBackendKind backend = RenderBackendKind::Null;
  // Framebuffer pixels for Null and EglOffscreen; the window's size for GlfwWindow (the
  // framebuffer may then be larger on high-density screens).
  int width = 540;
  int height = 960;
  std::string windowTitle = "Kelvor Runner";
  int swapInterval = 1;  // window only: 1 waits for the display's refresh, 0 does not
  // The text font: a .ttf, or face fontIndex of a .ttc collection.
  std::string fontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  int fontIndex = 0;
};

}  // namespace engine::render
