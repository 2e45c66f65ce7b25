#include "engine/render/GlfwWindow.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#if defined(__EMSCRIPTEN__)
#include <emscripten/html5.h>
#endif

namespace engine::render {
namespace {

std::string g_lastError;

void OnGlfwError(int /*code*/, const char* description) { g_lastError = description != nullptr ? description : ""; }

}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Create(int width, int height, const std::string& title, int swapInterval,
                                               std::string& error) {
  g_lastError.clear();
  glfwSetErrorCallback(OnGlfwError);
  if (glfwInit() == GLFW_FALSE) {
    error = "GLFW: cannot start (" + (g_lastError.empty() ? std::string("no display?") : g_lastError) + ")";
    return nullptr;
  }
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  // The renderer draws into its own framebuffer and copies it here, so no depth is needed.
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
#if defined(__EMSCRIPTEN__)
  // An opaque canvas: the page must not show through where the frame's alpha is below one.
  glfwWindowHint(GLFW_ALPHA_BITS, 0);
#endif
  GLFWwindow* window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  if (window == nullptr) {
    // Some X servers offer GLES only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    window = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
  }
  if (window == nullptr) {
    error = "GLFW: cannot open a window with a GLES 3.0 context (" + g_lastError + ")";
    return nullptr;
  }
  std::unique_ptr<GlfwWindow> result(new GlfwWindow());
  result->_window = window;
  glfwSetWindowUserPointer(window, result.get());
  glfwMakeContextCurrent(window);
  glfwSwapInterval(swapInterval);

  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int /*mods*/) {
    GlfwWindow& self = From(w);
    // Where the pointer was when the button changed: the last motion event delivered before it.
    // Asking for the position now would give where the pointer is after every queued event, so
    // a press and the moves after it in one poll would all start the drag at its end.
    double x = self._cursorX, y = self._cursorY;
    if (!self._cursorKnown) glfwGetCursorPos(w, &x, &y);
    const Vector2 p = self.ToFramebuffer(x, y);
    self.Notify([&](WindowListener& l) { l.OnMouseButton(button, action == GLFW_PRESS, p); });
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    GlfwWindow& self = From(w);
    self._cursorX = x;
    self._cursorY = y;
    self._cursorKnown = true;
    const Vector2 p = self.ToFramebuffer(x, y);
    self.Notify([&](WindowListener& l) { l.OnMouseMove(p); });
  });
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int /*scancode*/, int action, int /*mods*/) {
    if (action == GLFW_REPEAT) return;
    From(w).Notify([&](WindowListener& l) { l.OnKey(key, action == GLFW_PRESS); });
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    From(w).Notify([&](WindowListener& l) { l.OnFocus(focused == GLFW_TRUE); });
  });
  glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int fw, int fh) {
    From(w).Notify([&](WindowListener& l) { l.OnResize(fw, fh); });
  });
#if defined(__EMSCRIPTEN__)
  result->ConnectPage();
#endif
  return result;
}

GlfwWindow::~GlfwWindow() {
  // GLFW stays initialised until the process ends: terminating unloads the GL driver, whose
  // allocations then look leaked to the sanitizers, and a later window would load it again.
  glfwDestroyWindow(_window);
}

GlfwWindow& GlfwWindow::From(GLFWwindow* window) {
  return *static_cast<GlfwWindow*>(glfwGetWindowUserPointer(window));
}

void GlfwWindow::PollEvents() { glfwPollEvents(); }
bool GlfwWindow::ShouldClose() const { return glfwWindowShouldClose(_window) == GLFW_TRUE; }
void GlfwWindow::SetShouldClose(bool close) { glfwSetWindowShouldClose(_window, close ? GLFW_TRUE : GLFW_FALSE); }
void GlfwWindow::SwapBuffers() { glfwSwapBuffers(_window); }
void GlfwWindow::MakeCurrent() { glfwMakeContextCurrent(_window); }

void GlfwWindow::SetSize(int width, int height) { glfwSetWindowSize(_window, width, height); }

int GlfwWindow::framebufferWidth() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(_window, &w, &h);
  return w;
}

int GlfwWindow::framebufferHeight() const {
  int w = 0, h = 0;
  glfwGetFramebufferSize(_window, &w, &h);
  return h;
}

Vector2 GlfwWindow::ToFramebuffer(double x, double y) const {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(_window, &ww, &wh);
  glfwGetFramebufferSize(_window, &fw, &fh);
  const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
  const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

Vector2 GlfwWindow::cursorPosition() const {
  double x = 0, y = 0;
  glfwGetCursorPos(_window, &x, &y);
  return ToFramebuffer(x, y);
}

bool GlfwWindow::focused() const {
#if defined(__EMSCRIPTEN__)
  // A page has no window focus to speak of; a hidden tab is the game sent to the background.
  EmscriptenVisibilityChangeEvent status{};
  return emscripten_get_visibility_status(&status) != EMSCRIPTEN_RESULT_SUCCESS || !status.hidden;
#else
  return glfwGetWindowAttrib(_window, GLFW_FOCUSED) == GLFW_TRUE;
#endif
}

void GlfwWindow::AddListener(WindowListener* listener) {
  if (listener != nullptr && std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) {
    _listeners.push_back(listener);
  }
}

void GlfwWindow::RemoveListener(WindowListener* listener) {
  _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
}

}  // namespace engine::render
