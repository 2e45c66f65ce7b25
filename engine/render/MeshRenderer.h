#pragma once
// Draws a procedural mesh with this renderer's material, lit by the scene's light.
#include "engine/render/Renderer.h"
#include "engine/data/Registration.h"

namespace engine::render {

class MeshRenderer final : public Renderer {
 public:
  KV_COMPONENT_TYPE(MeshRenderer);

  explicit MeshRenderer(MeshShape mesh = {}, Material material = {}) : Renderer(mesh, std::move(material)) {}
};

}  // namespace engine::render
