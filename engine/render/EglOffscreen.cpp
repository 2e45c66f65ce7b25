#include "engine/render/EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine::render {

std::unique_ptr<EglOffscreen> EglOffscreen::Create(std::string& error) {
#if defined(__EMSCRIPTEN__)
  // A page draws into its canvas only (the GlfwWindow backend).
  error = "EGL: no offscreen rendering in a browser";
  return nullptr;
#else
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    error = "EGL: eglGetPlatformDisplayEXT is not available";
    return nullptr;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    error = "EGL: no surfaceless display (Mesa's EGL is needed)";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (eglInitialize(display, &major, &minor) == EGL_FALSE) {
    error = "EGL: cannot initialise the surfaceless display";
    return nullptr;
  }
  std::unique_ptr<EglOffscreen> result(new EglOffscreen());
  result->_display = display;
  if (eglBindAPI(EGL_OPENGL_ES_API) == EGL_FALSE) {
    error = "EGL: no OpenGL ES API";
    return nullptr;
  }
  // Surfaceless rendering needs no config (EGL_KHR_no_config_context): the framebuffer is ours.
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = "EGL: cannot create a GLES 3.0 context";
    return nullptr;
  }
  result->_context = context;
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
    error = "EGL: cannot make the context current without a surface";
    return nullptr;
  }
  return result;
#endif
}

EglOffscreen::~EglOffscreen() {
  if (_display == nullptr) return;
  eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (_context != nullptr) eglDestroyContext(_display, _context);
  // The display stays initialised for the process (there is only one): terminating it unloads
  // the driver, and initialising again costs as much as a frame on every new service.
  eglReleaseThread();
}

void EglOffscreen::MakeCurrent() { eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context); }

}  // namespace engine::render
