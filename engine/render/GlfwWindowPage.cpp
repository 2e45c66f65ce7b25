// The browser side of GlfwWindow: the canvas's backing store in device pixels, touches and the
// page's visibility. Emscripten's GLFW covers the WebGL context, the mouse and the keys.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>

#include "engine/render/GlfwWindow.h"

#include "engine/core/Application.h"

namespace engine::render {

namespace {
constexpr const char* kCanvas = "#canvas";
}

struct PageEvents {
  static EM_BOOL Touch(int type, const EmscriptenTouchEvent* event, void* data) {
    GlfwWindow& window = *static_cast<GlfwWindow*>(data);
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    int width = 0, height = 0;
    glfwGetFramebufferSize(window._window, &width, &height);
    const double sx = cssWidth > 0 ? width / cssWidth : 1.0;
    const double sy = cssHeight > 0 ? height / cssHeight : 1.0;
    WindowTouchPhase phase = WindowTouchPhase::Moved;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) phase = WindowTouchPhase::Began;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) phase = WindowTouchPhase::Ended;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) phase = WindowTouchPhase::Cancelled;
    for (int i = 0; i < event->numTouches; ++i) {
      const EmscriptenTouchPoint& t = event->touches[i];
      if (!t.isChanged) continue;
      // targetX/Y are CSS pixels from the canvas's top left; the game wants framebuffer pixels
      // from the bottom left.
      const Vector2 p{static_cast<float>(t.targetX * sx), static_cast<float>(height - t.targetY * sy)};
      window.Notify([&](WindowListener& l) { l.OnTouch(t.identifier, phase, p); });
    }
    // Handled: no page scrolling or zooming, and no mouse events made up from the touch.
    return EM_TRUE;
  }

  static EM_BOOL Resize(int, const EmscriptenUiEvent*, void* data) {
    static_cast<GlfwWindow*>(data)->FitCanvasToPage();
    return EM_FALSE;
  }

  static EM_BOOL Visibility(int, const EmscriptenVisibilityChangeEvent* event, void* data) {
    const bool focused = !event->hidden;
    static_cast<GlfwWindow*>(data)->Notify([&](WindowListener& l) { l.OnFocus(focused); });
    // Told now: a hidden page gets no animation frames, so the app loop would only notice once
    // the player is back, too late for the play time report the game sends on losing focus.
    Application::SetFocused(focused);
    return EM_FALSE;
  }
};

void GlfwWindow::ConnectPage() {
  // Emscripten's GLFW reports touches as a mouse too; the touch callbacks below report them as
  // what they are, so its own touch listeners go.
  EM_ASM({
    var canvas = Module['canvas'];
    canvas.removeEventListener('touchmove', GLFW.onMousemove, true);
    canvas.removeEventListener('touchstart', GLFW.onMouseButtonDown, true);
    canvas.removeEventListener('touchcancel', GLFW.onMouseButtonUp, true);
    canvas.removeEventListener('touchend', GLFW.onMouseButtonUp, true);
  });
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, PageEvents::Touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, PageEvents::Touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, PageEvents::Touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, PageEvents::Touch);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, PageEvents::Resize);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, PageEvents::Visibility);
  FitCanvasToPage();
}

void GlfwWindow::FitCanvasToPage() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(1.0, emscripten_get_device_pixel_ratio());
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int current = 0, currentHeight = 0;
  glfwGetFramebufferSize(_window, &current, &currentHeight);
  if (current == width && currentHeight == height) return;
  glfwSetWindowSize(_window, width, height);
  Notify([&](WindowListener& l) { l.OnResize(width, height); });
}

}  // namespace engine::render
