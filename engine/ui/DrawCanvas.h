#pragma once
// Drawing of UI canvases through any Canvas2D (the renderer's overlay, a test recorder).
#include "engine/render/Canvas2D.h"

namespace engine::ui {

class Canvas;

// Draws `canvas` and every active element below it in hierarchy order (parents under their
// children, earlier siblings under later ones), laid out for the size of `target`.
void DrawCanvas(Canvas& canvas, render::Canvas2D& target);

// Draws every canvas of the running engine (UIService::Draw). The function to hand to the
// renderer's overlay hook.
void DrawAllCanvases(render::Canvas2D& target);

}  // namespace engine::ui
