/*
 * Draws a canvas by visiting its elements with their frame and combined group state: enabled
 * buttons set their tints, then enabled graphics draw with them.
 */
#include "engine/ui/DrawCanvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIService.h"
#include "engine/ui/detail/UILayout.h"

namespace engine::ui {

void DrawCanvas(Canvas& canvas, render::Canvas2D& target) {
  // The root frame comes from the target's size, not the UI service's screen size, so drawing into
  // a target of another size lays the canvas out for that one.
  detail::VisitCanvas(canvas.gameObject(), detail::RootFrame(canvas, target.size()),
                      [&](GameObject& object, const detail::ElementFrame& frame, const detail::GroupState& groups) {
                        // Tints first: a button's graphic usually sits on the same object.
                        for (const auto& component : object.components()) {
                          auto* b = ComponentCast<Button>(component.get());
                          if (b != nullptr && b->enabled()) b->UpdateTransition(groups.interactable);
                        }
                        // Worked out at the first enabled graphic and shared by any others on the
                        // object; objects without one skip it.
                        std::optional<UIPlacement> placement;
                        for (const auto& component : object.components()) {
                          auto* g = ComponentCast<Graphic>(component.get());
                          if (g == nullptr || !g->enabled()) continue;
                          if (!placement) placement = detail::PlacementOf(frame);
                          g->Draw(target, *placement, groups.alpha);
                        }
                      });
}

void DrawAllCanvases(render::Canvas2D& target) { Engine::Instance().GetOrAddService<UIService>().Draw(target); }

}  // namespace engine::ui
