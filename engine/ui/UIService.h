#pragma once
// The UI of the running engine: the enabled canvases, the screen size the UI is laid out for,
// drawing of every canvas over the 3D scene, raycasts, and the event system that presses and
// clicks buttons. Created on first use (the first enabled Canvas creates it); when a render
// service exists by then, the UI draws itself as one of its overlays.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/UIHit.h"

namespace engine {

namespace render {
class RenderService;
}

namespace ui {

class Canvas;
class EventSystem;

class UIService final : public EngineService {
 public:
  UIService();
  ~UIService() override;

  // Pixels of the screen the UI is laid out on. Draw() sets it from the canvas it draws on;
  // headless runs and tests set it themselves. Defaults to 1080 x 1920.
  Vector2 screenSize() const { return _screenSize; }
  void SetScreenSize(Vector2 pixels) { _screenSize = pixels; }

  // Draws every root canvas in sorting order (ties in the order they were enabled), at the size
  // of `canvas`. This is the overlay the renderer calls after the 3D scene.
  void Draw(render::Canvas2D& canvas);
  // Draws the UI as an overlay of `renderer` from now on (done at creation when a render service
  // already exists; call it when the render service comes later). Once per renderer.
  void AttachToRenderer(render::RenderService& renderer);

  // Every raycast-target graphic under `screenPoint` (pixels, origin bottom left), topmost
  // first; `results` is cleared first so callers can reuse one list.
  void RaycastAll(Vector2 screenPoint, std::vector<UIHit>& results) const;

  // Turns sprite names of images into renderer textures; without one, images are plain colour.
  using SpriteResolver = std::function<render::TextureId(std::string_view spriteName)>;
  void SetSpriteResolver(SpriteResolver resolver) { _spriteResolver = std::move(resolver); }
  render::TextureId ResolveSprite(std::string_view spriteName) const;

  // Projects a world point to the screen (pixels, origin bottom left; z the distance in front
  // of the camera), supplied by whoever owns the main camera. None without a projection.
  using WorldToScreen = std::function<std::optional<Vector3>(const Vector3& worldPoint)>;
  void SetWorldToScreen(WorldToScreen projection) { _worldToScreen = std::move(projection); }
  std::optional<Vector3> WorldToScreenPoint(const Vector3& worldPoint) const;

  // Transient reference.
  EventSystem& eventSystem() { return *_eventSystem; }

  // Canvases in draw order: enabled, not inside another canvas. Transient pointers.
  std::vector<Canvas*> RootCanvases() const;
  void RootCanvases(std::vector<Canvas*>& out) const;

  // Called by Canvas when it is enabled and disabled.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

 private:
  Vector2 _screenSize{1080.0f, 1920.0f};
  render::RenderService* _renderer = nullptr;
  std::vector<Ref<Canvas>> _canvases;
  // Reused lists of the canvases to visit: drawing runs every frame, raycasts on every touch move.
  std::vector<Canvas*> _drawRoots;
  mutable std::vector<Canvas*> _raycastRoots;
  SpriteResolver _spriteResolver;
  WorldToScreen _worldToScreen;
  std::unique_ptr<EventSystem> _eventSystem;
};

}  // namespace ui
}  // namespace engine
