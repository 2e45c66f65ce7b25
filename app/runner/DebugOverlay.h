#pragma once
// The debug overlay (F1): frame time, draw calls, colliders and trigger pairs, with the
// colliders' screen-space outlines (triggers cyan, solid bodies orange, colliders in a pair red).
#include "engine/render/Canvas2D.h"

namespace kelvor::app {

class DebugOverlay {
 public:
  // Call once per frame with the real time the frame took.
  void RecordFrame(float seconds);
  void Draw(engine::render::Canvas2D& canvas) const;

 private:
  float _smoothedFrameSeconds = 1.0f / 60.0f;
};

}  // namespace kelvor::app
