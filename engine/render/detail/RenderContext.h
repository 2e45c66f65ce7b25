#pragma once
// Everything a GPU backend needs for a frame: the platform context (EGL offscreen or a GLFW
// window), the GLES renderer, the glyph atlas and the overlay canvas.
#include <memory>
#include <string>

#include "engine/render/EglOffscreen.h"
#include "engine/render/GlfwWindow.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/detail/CanvasRecorder.h"
#include "engine/render/detail/DrawList.h"
#include "engine/render/detail/GlesRenderer.h"
#include "engine/render/detail/GlyphAtlas.h"
#include "engine/render/detail/SceneCollector.h"

namespace engine::render::detail {

class RenderContext {
 public:
  // nullptr with `error` set when the backend cannot start.
  static std::unique_ptr<RenderContext> Create(const RenderSettings& settings, std::shared_ptr<const Font> font,
                                               std::string& error);
  ~RenderContext();

  int width() const;
  int height() const;
  GlfwWindow* window() const { return _window.get(); }
  void MakeCurrent();
  // Shows the finished frame (window) or leaves it in the framebuffer (offscreen).
  void Present();

  GlesRenderer& gl() { return *_gl; }
  GlyphAtlas* atlas() { return _atlas.get(); }
  CanvasRecorder& canvas() { return *_canvas; }
  SceneCollector& collector() { return _collector; }
  DrawList& drawList() { return _drawList; }

 private:
  RenderContext() = default;
  // Declared first so they are destroyed last: GL objects need the context while they go.
  std::unique_ptr<EglOffscreen> _egl;
  std::unique_ptr<GlfwWindow> _window;
  std::unique_ptr<GlesRenderer> _gl;
  std::unique_ptr<GlyphAtlas> _atlas;
  std::unique_ptr<CanvasRecorder> _canvas;
  SceneCollector _collector;
  DrawList _drawList;
  int _offscreenWidth = 0, _offscreenHeight = 0;
};

}  // namespace engine::render::detail
