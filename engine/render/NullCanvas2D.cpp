/*
 * Counts quad and text requests instead of drawing them, while measuring goes through the shared
 * text layout code, so overlays can lay themselves out without a GPU.
 */
#include "engine/render/NullCanvas2D.h"

#include "engine/render/Font.h"
#include "engine/render/detail/TextLayout.h"

namespace engine::render {

NullCanvas2D::NullCanvas2D(std::shared_ptr<const Font> font, Vector2 size) : _font(std::move(font)), _size(size) {}

void NullCanvas2D::DrawQuad(const Quad2D&) { ++_quads; }

void NullCanvas2D::DrawText(const Text2D&) { ++_texts; }

Vector2 NullCanvas2D::MeasureText(std::string_view text, float pixelSize) {
  return detail::MeasureText(_font.get(), text, pixelSize);
}

}  // namespace engine::render
