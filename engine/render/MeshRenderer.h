#pragma once
// Draws a procedural mesh with this renderer's material, lit by the scene's light.
#include "engine/render/Renderer.h"

namespace engine::render {

class MeshRenderer final : public Renderer {
 public:
  explicit MeshRenderer(MeshShape mesh = {}, Material material = {}) : Renderer(mesh, std::move(material)) {}
};

}  // namespace engine::render
