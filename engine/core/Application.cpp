/*
 * Keeps the quit request and the focus state in process-wide atomics, so both work without an
 * engine, and passes focus changes and the frame rate to the engine when one exists. Quit only
 * sets a flag, which stays set until ResetQuitRequest.
 */
#include "engine/core/Application.h"

#include <sys/utsname.h>

#include <atomic>

#include "engine/core/Engine.h"

#ifndef KV_VERSION
#define KV_VERSION "0.0.0"
#endif

namespace engine {
namespace {
std::atomic<bool> g_quitRequested{false};
std::atomic<bool> g_focused{true};
}  // namespace

const std::string& Application::version() {
  static const std::string value = KV_VERSION;
  return value;
}

const std::string& Application::deviceModel() {
  static const std::string value = [] {
    utsname u{};
    if (uname(&u) != 0) return std::string("Unknown device");
    return std::string(u.sysname) + " " + u.machine;
  }();
  return value;
}

std::string Application::platformName() {
#if defined(__EMSCRIPTEN__)
  return "WebGL";
#else
  return "LinuxPlayer";
#endif
}

void Application::Quit() { g_quitRequested = true; }
bool Application::isQuitRequested() { return g_quitRequested.load(); }
void Application::ResetQuitRequest() { g_quitRequested = false; }

bool Application::isFocused() { return g_focused.load(); }

void Application::SetFocused(bool focused) {
  // The exchange stores the new value and returns the old one in one step, so a repeated report
  // ends here and only a real change goes on.
  if (g_focused.exchange(focused) == focused) return;
  if (Engine* engine = Engine::TryInstance()) engine->SendApplicationFocus(focused);
}

int Application::targetFrameRate() {
  Engine* engine = Engine::TryInstance();
  // Without an engine this reports 60, and SetTargetFrameRate drops its value.
  return engine ? engine->targetFrameRate() : 60;
}

void Application::SetTargetFrameRate(int fps) {
  if (Engine* engine = Engine::TryInstance()) engine->SetTargetFrameRate(fps);
}

}  // namespace engine
