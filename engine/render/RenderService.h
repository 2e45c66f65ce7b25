#pragma once
// The renderer: draws the scene as Camera::main() sees it, then the overlays, once per frame in
// OnRender. Objects are batched by mesh (and level of detail) into instanced draws, so a level's
// few hundred objects cost a few dozen draw calls at most; objects out of view or smaller than a
// pixel are skipped, far ones use coarser meshes.
//
// Create it before any camera or renderer, with the backend you want:
//   Engine::Instance().EmplaceService<RenderService>(settings);
// A component that finds no render service adds one with the null backend.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/math/Vector2.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"

namespace engine::render {

class Camera;
class Light;
class Renderer;
class TextLabel;
class ParticleBurst;
class Font;
class GlfwWindow;
class NullCanvas2D;

namespace detail {
class MeshCache;
class SceneCollector;
class RenderContext;
}  // namespace detail

// What the last frame cost.
struct FrameStats {
  int drawCalls = 0;       // every draw call issued (sky, meshes, text, overlays)
  int instances = 0;       // mesh instances drawn (renderers and particles after culling)
  int culled = 0;          // renderers outside the view
  int textGlyphs = 0;      // world and screen glyphs
};

class RenderService final : public EngineService {
 public:
  // Null backend, default settings.
  RenderService();
  // When the backend asked for cannot start (no display, no EGL), logs an error and falls back
  // to the null backend; backend() and backendError() tell.
  explicit RenderService(const RenderSettings& settings);
  ~RenderService() override;
  RenderService(const RenderService&) = delete;
  RenderService& operator=(const RenderService&) = delete;

  // The running engine's render service, added with the null backend when there is none.
  static RenderService& Get();

  RenderBackendKind backend() const { return _backend; }
  const std::string& backendError() const { return _backendError; }
  const RenderSettings& settings() const { return _settings; }

  // Framebuffer size in pixels.
  int screenWidth() const;
  int screenHeight() const;

  // The window of the GlfwWindow backend (events, swap, close); nullptr for the others.
  // Owned by the service.
  GlfwWindow* window() const;

  // Screen-space drawing after the 3D scene, every frame, in the order added. The callback runs
  // on every backend (on the null one with a canvas that only measures). Removing from inside a
  // callback is allowed; a removed overlay is not called again.
  struct OverlayHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
  };
  OverlayHandle AddOverlay(std::function<void(Canvas2D&)> draw);
  void RemoveOverlay(OverlayHandle handle);

  // Writes the last rendered frame as a PNG. False (with a log line) on the null backend,
  // before the first frame, or when the file cannot be written.
  bool Screenshot(const std::string& path);
  // The last rendered frame, rows top first; nullopt on the null backend or before a frame.
  std::optional<Image> CaptureFrame();
  // Waits until the GPU (or software rasterizer) has finished everything submitted; for timing.
  void Finish();

  // A texture for Canvas2D quads from RGBA pixels (rows top first, as images are stored); uv
  // (0, 0) is the image's bottom left. The service owns it until DestroyTexture.
  TextureId CreateTexture(const Image& image);
  void DestroyTexture(TextureId texture);

  // The text font; nullptr when it could not be loaded (text then measures with a fixed
  // advance and draws nothing).
  const Font* font() const { return _font.get(); }
  // Measures text as every Canvas2D of this service does.
  Vector2 MeasureText(std::string_view text, float pixelSize) const;

  const FrameStats& lastFrameStats() const { return _stats; }
  int frameCount() const { return _framesRendered; }

  // Draws the frame: scene, then overlays, then presents (window) or keeps it (offscreen).
  void OnRender() override;

 private:
  friend class Camera;
  friend class Light;
  friend class Renderer;
  friend class TextLabel;
  friend class ParticleBurst;
  friend class detail::SceneCollector;

  void Register(Camera& camera);
  void Unregister(Camera& camera);
  void Register(Light& light);
  void Unregister(Light& light);
  void Register(Renderer& renderer);
  void Unregister(Renderer& renderer);
  void Register(TextLabel& label);
  void Unregister(TextLabel& label);
  void Register(ParticleBurst& burst);
  void Unregister(ParticleBurst& burst);
  void RunOverlays(Canvas2D& canvas);

  RenderSettings _settings;
  RenderBackendKind _backend = RenderBackendKind::Null;
  std::string _backendError;
  std::shared_ptr<const Font> _font;
  std::unique_ptr<detail::MeshCache> _meshes;
  std::unique_ptr<detail::RenderContext> _gl;  // null on the null backend
  std::unique_ptr<NullCanvas2D> _nullCanvas;

  // Enabled components, registered in OnEnable and removed in OnDisable (which always runs
  // before a component goes away), so these pointers never dangle.
  std::vector<Camera*> _cameras;
  std::vector<Light*> _lights;
  std::vector<Renderer*> _renderers;
  std::vector<TextLabel*> _labels;
  std::vector<ParticleBurst*> _bursts;

  struct Overlay {
    uint64_t id;
    std::function<void(Canvas2D&)> draw;
  };
  std::vector<Overlay> _overlays;
  uint64_t _nextOverlayId = 1;

  struct TextureInfo {
    int width, height;
  };
  std::unordered_map<TextureId, TextureInfo> _textures;
  TextureId _nextTexture = 1;

  FrameStats _stats;
  int _framesRendered = 0;
};

}  // namespace engine::render
