#pragma once
// A desktop window with a GLES 3.0 context (GLFW). What an app loop needs: poll events, ask
// whether to close, swap, and the framebuffer size; input reaches the input module through
// WindowListener. One window at a time; game thread only. GLFW itself stays initialised once a
// window has been opened.
//
// In the browser build the same class is the page's canvas (Emscripten's GLFW, WebGL 2): its
// backing store follows the canvas's size on the page times the device pixel ratio, touches come
// from the page's touch events (the mouse stays the mouse), and focus is the page's visibility.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

struct GLFWwindow;

namespace engine::render {

// Positions are framebuffer pixels with the origin at the bottom left, like screen points.
// Buttons and keys use GLFW's numbering (GLFW_MOUSE_BUTTON_LEFT is 0, GLFW_KEY_SPACE is 32...),
// which the browser build's GLFW shares.
enum class WindowTouchPhase { Began, Moved, Ended, Cancelled };

class WindowListener {
 public:
  virtual ~WindowListener() = default;
  virtual void OnMouseButton(int /*button*/, bool /*pressed*/, Vector2 /*position*/) {}
  virtual void OnMouseMove(Vector2 /*position*/) {}
  // Key repeats are not reported: one call when pressed, one when released.
  virtual void OnKey(int /*key*/, bool /*pressed*/) {}
  // A real touch (the browser's): `touchId` is the platform's identifier of the finger.
  virtual void OnTouch(long long /*touchId*/, WindowTouchPhase /*phase*/, Vector2 /*position*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  // Framebuffer pixels.
  virtual void OnResize(int /*width*/, int /*height*/) {}
};

class GlfwWindow {
 public:
  // Opens a window of width x height screen units. nullptr with `error` set when there is no
  // display or no GLES 3.0 context can be had.
  static std::unique_ptr<GlfwWindow> Create(int width, int height, const std::string& title, int swapInterval,
                                            std::string& error);
  ~GlfwWindow();
  GlfwWindow(const GlfwWindow&) = delete;
  GlfwWindow& operator=(const GlfwWindow&) = delete;

  // Delivers pending window events to the listeners.
  void PollEvents();
  bool ShouldClose() const;
  void SetShouldClose(bool close);
  // Shows the frame drawn into the default framebuffer (the render service does this).
  void SwapBuffers();
  void MakeCurrent();

  // Asks for a new size in screen units; OnResize follows once the window system agrees.
  void SetSize(int width, int height);
  int framebufferWidth() const;
  int framebufferHeight() const;
  // The pointer position now, framebuffer pixels, origin bottom left.
  Vector2 cursorPosition() const;
  bool focused() const;

  // Listeners are not owned; remove one before it is destroyed.
  void AddListener(WindowListener* listener);
  void RemoveListener(WindowListener* listener);

 private:
  GlfwWindow() = default;
  Vector2 ToFramebuffer(double x, double y) const;
  static GlfwWindow& From(GLFWwindow* window);
  template <class F>
  void Notify(F call) {
    // A listener may remove itself (or another) while being called.
    const std::vector<WindowListener*> listeners = _listeners;
    for (WindowListener* l : listeners) {
      if (std::find(_listeners.begin(), _listeners.end(), l) != _listeners.end()) call(*l);
    }
  }
#if defined(__EMSCRIPTEN__)
  void ConnectPage();
  void FitCanvasToPage();
  friend struct PageEvents;
#endif

  GLFWwindow* _window = nullptr;
  std::vector<WindowListener*> _listeners;
  // The pointer as the last motion event reported it, window coordinates.
  double _cursorX = 0, _cursorY = 0;
  bool _cursorKnown = false;
};

}  // namespace engine::render
