#pragma once
// A GLES 3.0 context with no display at all, on Mesa's surfaceless EGL platform. There is no
// default framebuffer: the renderer draws into its own offscreen framebuffer.
#include <memory>
#include <string>

namespace engine::render {

class EglOffscreen {
 public:
  // nullptr with `error` set when EGL, the surfaceless platform or GLES 3.0 is unavailable.
  // The context is current on the calling thread when this returns.
  static std::unique_ptr<EglOffscreen> Create(std::string& error);
  ~EglOffscreen();
  EglOffscreen(const EglOffscreen&) = delete;
  EglOffscreen& operator=(const EglOffscreen&) = delete;

  void MakeCurrent();

 private:
  EglOffscreen() = default;
  void* _display = nullptr;
  void* _context = nullptr;
};

}  // namespace engine::render
