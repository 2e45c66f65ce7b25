/*
 * Builds the objects one backend draws with and ends each frame through Present. Create starts the
 * platform context first, then the renderer on it, then the atlas and canvas. A finished context
 * has either _egl or _window set, and the size, MakeCurrent and Present pick their path by that.
 */
#include "engine/render/detail/RenderContext.h"

#include <algorithm>

namespace engine::render::detail {

std::unique_ptr<RenderContext> RenderContext::Create(const RenderSettings& settings, std::shared_ptr<const Font> font,
                                                     std::string& error) {
  std::unique_ptr<RenderContext> context(new RenderContext());
  const int width = std::max(1, settings.width);
  const int height = std::max(1, settings.height);
  if (settings.backend == RenderBackendKind::EglOffscreen) {
    context->_egl = EglOffscreen::Create(error);
    if (context->_egl == nullptr) return nullptr;
    context->_offscreenWidth = width;
    context->_offscreenHeight = height;
  } else {
    context->_window = GlfwWindow::Create(width, height, settings.windowTitle, settings.swapInterval, error);
    if (context->_window == nullptr) return nullptr;
  }
  context->_gl = std::make_unique<GlesRenderer>();
  if (!context->_gl->Init(error)) return nullptr;
  if (font != nullptr) context->_atlas = std::make_unique<GlyphAtlas>(font);
  // The canvas takes a plain pointer to the atlas, null without a font, so the atlas is made
  // first.
  context->_canvas = std::make_unique<CanvasRecorder>(std::move(font), context->_atlas.get());
  return context;
}

RenderContext::~RenderContext() {
  // Also runs when Create fails early: without a platform context MakeCurrent does nothing, and
  // there is no renderer to reset. Otherwise the renderer has to go while its own context is
  // current, since GL deletes act on the current one.
  MakeCurrent();
  _gl.reset();
}

int RenderContext::width() const { return _window != nullptr ? _window->framebufferWidth() : _offscreenWidth; }
int RenderContext::height() const { return _window != nullptr ? _window->framebufferHeight() : _offscreenHeight; }

void RenderContext::MakeCurrent() {
  if (_egl != nullptr) _egl->MakeCurrent();
  if (_window != nullptr) _window->MakeCurrent();
}

void RenderContext::Present() {
  if (_window == nullptr) {
    // Hands the frame to the rasterizer now, as a swap would: it draws while the game prepares
    // the next one (unflushed work is merged into the next frame, or dropped by its clear).
    _gl->Flush();
    return;
  }
  // The scene is in the renderer's own framebuffer, so it has to be copied to the window before
  // the swap.
  _gl->BlitToDefault(width(), height());
  _window->SwapBuffers();
}

}  // namespace engine::render::detail
