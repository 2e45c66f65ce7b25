#include "engine/ui/UIService.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/InputService.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawCanvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/detail/UILayout.h"

namespace engine::ui {

UIService::UIService()
    : _eventSystem(std::make_unique<EventSystem>(Engine::Instance().GetOrAddService<InputService>())) {
  // Only an existing renderer: creating one here would give the game a null renderer before the
  // app has chosen its backend.
  if (auto* renderer = Engine::Instance().GetService<render::RenderService>()) AttachToRenderer(*renderer);
}

void UIService::AttachToRenderer(render::RenderService& renderer) {
  if (_renderer == &renderer) return;
  _renderer = &renderer;
  // Looked up at every call rather than captured: the renderer may outlive this service while
  // the engine is torn down.
  renderer.AddOverlay([](render::Canvas2D& canvas) {
    if (Engine* engine = Engine::TryInstance()) {
      if (auto* ui = engine->GetService<UIService>()) ui->Draw(canvas);
    }
  });
}

UIService::~UIService() = default;

void UIService::Register(Canvas& canvas) {
  for (const auto& c : _canvases) {
    if (c == &canvas) return;
  }
  _canvases.emplace_back(canvas);
}

void UIService::Unregister(Canvas& canvas) {
  std::erase_if(_canvases, [&](const Ref<Canvas>& c) { return !c || c == &canvas; });
}

std::vector<Canvas*> UIService::RootCanvases() const {
  std::vector<Canvas*> roots;
  RootCanvases(roots);
  return roots;
}

void UIService::RootCanvases(std::vector<Canvas*>& roots) const {
  roots.clear();
  for (const auto& ref : _canvases) {
    Canvas* c = ref.get();
    if (c == nullptr || !c->isActiveAndEnabled()) continue;
    if (detail::FindRootCanvas(c->gameObject()) != c) continue;
    roots.push_back(c);
  }
  // Stable by insertion, for the handful of canvases a screen has: std::stable_sort would take
  // a buffer from the heap at every call, and this runs for every draw and every touch.
  for (size_t i = 1; i < roots.size(); ++i) {
    Canvas* c = roots[i];
    size_t j = i;
    for (; j > 0 && roots[j - 1]->sortingOrder > c->sortingOrder; --j) roots[j] = roots[j - 1];
    roots[j] = c;
  }
}

void UIService::Draw(render::Canvas2D& canvas) {
  _screenSize = canvas.size();
  RootCanvases(_drawRoots);
  for (Canvas* c : _drawRoots) DrawCanvas(*c, canvas);
}

void UIService::RaycastAll(Vector2 screenPoint, std::vector<UIHit>& results) const {
  results.clear();
  RootCanvases(_raycastRoots);
  for (Canvas* canvas : _raycastRoots) {
    detail::VisitCanvas(canvas->gameObject(), detail::RootFrame(*canvas, _screenSize),
                        [&](GameObject& object, const detail::ElementFrame& frame, const detail::GroupState& groups) {
                          // Marked for destruction: already gone as far as touches are concerned.
                          if (!groups.blocksRaycasts || object.IsDestroyPending()) return;
                          if (frame.rect.width <= 0 || frame.rect.height <= 0) return;
                          std::optional<detail::Affine2> toLocal;
                          for (const auto& component : object.components()) {
                            auto* g = ComponentCast<Graphic>(component.get());
                            if (g == nullptr || !g->enabled() || !g->raycastTarget) continue;
                            if (!toLocal) toLocal = frame.toScreen.Inverse();
                            if (!toLocal) return;
                            if (frame.rect.Contains(toLocal->Apply(screenPoint))) {
                              results.push_back(UIHit{Ref<GameObject>(object), Ref<Graphic>(g)});
                            }
                          }
                        });
  }
  std::reverse(results.begin(), results.end());
}

render::TextureId UIService::ResolveSprite(std::string_view spriteName) const {
  return _spriteResolver ? _spriteResolver(spriteName) : 0;
}

std::optional<Vector3> UIService::WorldToScreenPoint(const Vector3& worldPoint) const {
  if (!_worldToScreen) return std::nullopt;
  return _worldToScreen(worldPoint);
}

}  // namespace engine::ui
