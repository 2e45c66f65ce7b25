#pragma once
// Input from the desktop or browser window: listens to the renderer's window (add it with
// GlfwWindow::AddListener and remove it before the input service goes) and reports the mouse as
// finger 0. While `secondFingerKey` is held a second finger rests where the cursor was when the
// key went down, so two-finger rules can be tried without a touch screen. Real touches (the
// browser's) come in through OnTouch. Positions are framebuffer pixels, origin bottom left.
// Game thread only: window callbacks run inside the window's event polling.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/render/GlfwWindow.h"

namespace engine {

class WindowInput final : public InputBackend, public render::WindowListener {
 public:
  struct Settings {
    Key secondFingerKey = Key::LeftAlt;
  };
  WindowInput() : WindowInput(Settings{}) {}
  explicit WindowInput(const Settings& settings) : _settings(settings) {}

  // render::WindowListener. Buttons and keys in the window's (GLFW's) numbering; button 0 is the
  // primary button, other buttons and keys the game has no Key for are ignored.
  void OnMouseButton(int button, bool pressed, Vector2 position) override;
  void OnMouseMove(Vector2 position) override;
  void OnKey(int key, bool pressed) override;
  // Losing focus cancels every finger and releases every key.
  void OnFocus(bool focused) override;
  // The window's real touches, as OnTouch below.
  void OnTouch(long long touchId, render::WindowTouchPhase phase, Vector2 position) override;

  void OnKey(Key key, bool pressed);
  // A real touch; `touchId` is the platform's identifier, mapped to the lowest free finger index
  // while it lasts.
  void OnTouch(int64_t touchId, TouchPhase phase, Vector2 position);

  void Poll(InputFrame& frame) override;

  // The Key for a GLFW key code, if the game has one.
  static std::optional<Key> KeyFromGlfw(int key);

 private:
  struct Contact {
    int64_t touchId;
    int finger;
  };
  bool FingerTaken(int finger) const;
  int AcquireFinger(int from) const;
  void Push(int finger, TouchPhase phase, Vector2 position);

  Settings _settings;
  Vector2 _cursor;
  bool _mouseDown = false;
  int _simulatedFinger = -1;
  std::vector<Contact> _contacts;
  InputFrame _queued;
};

}  // namespace engine
