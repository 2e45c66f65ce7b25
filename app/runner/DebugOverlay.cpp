/*
 * Draws two things onto the 2D canvas: a screen rectangle around each collider that the physics
 * world reports, and a panel of frame statistics. Draw passes a short-lived sink to the physics
 * world, which calls it back per collider, and the sink projects the bounds and emits quads
 * straight away. RecordFrame changes nothing but the smoothed frame time, which Draw later reads,
 * so the figures lag a sudden change by several frames. Outlines need both a physics world and a
 * main camera; the panel is drawn without them.
 */
#include "app/runner/DebugOverlay.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"

namespace kelvor::app {
namespace {

using engine::render::Canvas2D;
using engine::render::Quad2D;

// Gathers projected collider bounds; the sink interface hands them over one by one.
class OutlineSink final : public engine::PhysicsDebugSink {
 public:
  OutlineSink(Canvas2D& canvas, const engine::render::Camera& camera) : _canvas(canvas), _camera(camera) {}
  // Projects all eight corners and outlines the screen rectangle that encloses them, so a box seen
  // at an angle gets a looser outline than its true silhouette.
  void OnCollider(const engine::PhysicsDebugCollider& c) override {
    const engine::Vector3 mn = c.bounds.min();
    const engine::Vector3 mx = c.bounds.max();
    // The extremes start inverted, so the first corner projected replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int i = 0; i < 8; ++i) {
      // Each bit of i picks the near or far end of one axis: i = 5 (binary 101) gives mx.x, mn.y,
      // mx.z.
      const engine::Vector3 corner((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
      const engine::Vector3 s = _camera.WorldToScreenPoint(corner);
      // This leaves the whole method, so one corner at or behind the camera drops the entire
      // outline; a partial rectangle would mislead.
      if (s.z <= 0) return;  // behind the camera
      x0 = std::min(x0, s.x);
      y0 = std::min(y0, s.y);
      x1 = std::max(x1, s.x);
      y1 = std::max(y1, s.y);
    }
    // Being in a pair takes precedence, so a trigger that is touching something shows red rather
    // than cyan.
    const engine::Color color = c.inPair ? engine::Color(0.94f, 0.28f, 0.44f, 0.9f)
                                : c.isTrigger ? engine::Color(0.30f, 0.79f, 0.94f, 0.8f)
                                              : engine::Color(1.0f, 0.62f, 0.26f, 0.8f);
    const float w = 2.0f;
    // The four strips lie inside the rectangle, hence the "- w" on the far sides: with x1 = 150
    // the right strip covers 148 to 150.
    Edge(x0, y0, x1 - x0, w, color);
    Edge(x0, y1 - w, x1 - x0, w, color);
    Edge(x0, y0, w, y1 - y0, color);
    Edge(x1 - w, y0, w, y1 - y0, color);
  }
  // Nothing to do per pair, as OnCollider already gets inPair with the collider.
  void OnPair(const engine::Collider&, const engine::Collider&) override {}

 private:
  void Edge(float x, float y, float w, float h, engine::Color color) {
    Quad2D q;
    q.rect = engine::Rect(x, y, w, h);
    q.color = color;
    _canvas.DrawQuad(q);
  }
  Canvas2D& _canvas;
  const engine::render::Camera& _camera;
};

}  // namespace

void DebugOverlay::RecordFrame(float seconds) {
  // Moves a tenth of the way to the new value: from 16.67 ms, a single 50 ms frame raises the
  // figure to 20 ms.
  _smoothedFrameSeconds += (seconds - _smoothedFrameSeconds) * 0.1f;
}

void DebugOverlay::Draw(Canvas2D& canvas) const {
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  const engine::render::Camera* camera = engine::render::Camera::main();
  if (physics != nullptr && camera != nullptr) {
    OutlineSink sink(canvas, *camera);
    physics->DebugDraw(sink);
  }
  const auto& stats = engine::render::RenderService::Get().lastFrameStats();
  char text[256];
  // The floor of 1e-6 keeps the fps division finite, and without a physics world both counts print
  // as 0.
  std::snprintf(text, sizeof text, "%.2f ms  %.0f fps\ndraw calls %d  instances %d\ncolliders %zu  trigger pairs %zu",
                _smoothedFrameSeconds * 1000.0f, 1.0f / std::max(_smoothedFrameSeconds, 1e-6f), stats.drawCalls,
                stats.instances, physics ? physics->colliderCount() : size_t{0}, physics ? physics->pairCount() : size_t{0});
  const engine::Vector2 size = canvas.size();
  const float line = std::max(14.0f, size.y / 60.0f);
  Quad2D panel;
  // Below the HUD's top bar (its buttons reach 180 of 1920 reference pixels down), so the
  // settings button and the money stay visible and pressable with the overlay shown.
  const float top = size.y * (1.0f - 200.0f / 1920.0f);
  // The rectangle is placed by its lower edge, so the height is taken off top; 3.4 lines leave
  // room for the three lines of text. On a canvas 1920 high, line is 32 and the panel spans y
  // 1611.2 to 1720.
  panel.rect = engine::Rect(8, top - line * 3.4f, line * 16, line * 3.4f);
  panel.color = engine::Color(0.11f, 0.21f, 0.34f, 0.75f);
  panel.cornerRadius = 6;
  canvas.DrawQuad(panel);
  engine::render::Text2D label;
  label.text = text;
  label.box = engine::Rect(panel.rect.x + line * 0.4f, panel.rect.y, panel.rect.width, panel.rect.height);
  label.pixelSize = line;
  label.color = engine::Color::white();
  label.horizontal = engine::render::HorizontalAlign::Left;
  canvas.DrawText(label);
}

}  // namespace kelvor::app
