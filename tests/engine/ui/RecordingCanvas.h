#pragma once
// A Canvas2D that keeps every call, so tests can check what the UI drew and in which order.
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/Canvas2D.h"

namespace kvtest {

class RecordingCanvas final : public engine::render::Canvas2D {
 public:
  explicit RecordingCanvas(engine::Vector2 size = {1080, 1920}) : _size(size) {}

  std::vector<std::variant<engine::render::Quad2D, engine::render::Text2D>> calls;

  void DrawQuad(const engine::render::Quad2D& quad) override { calls.emplace_back(quad); }
  // A call only lends its text: the copy is kept here, where it does not move.
  void DrawText(const engine::render::Text2D& text) override {
    engine::render::Text2D kept = text;
    kept.text = _texts.emplace_back(text.text);
    calls.emplace_back(kept);
  }
  engine::Vector2 MeasureText(std::string_view text, float pixelSize) override {
    return {static_cast<float>(text.size()) * pixelSize * 0.5f, pixelSize};
  }
  engine::Vector2 size() const override { return _size; }

  const engine::render::Quad2D& quad(size_t i) const { return std::get<engine::render::Quad2D>(calls.at(i)); }
  const engine::render::Text2D& text(size_t i) const { return std::get<engine::render::Text2D>(calls.at(i)); }

 private:
  engine::Vector2 _size;
  std::deque<std::string> _texts;
};

}  // namespace kvtest
