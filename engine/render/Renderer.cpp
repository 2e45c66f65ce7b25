#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/render/detail/MeshCache.h"

namespace engine::render {

Renderer::Renderer(MeshShape mesh, Material material) : _mesh(mesh), _material(std::move(material)) {}

void Renderer::SetMesh(const MeshShape& shape) {
  _mesh = shape;
  _meshId = -1;
}

Bounds Renderer::bounds() const {
  detail::MeshCache& meshes = *RenderService::Get()._meshes;
  const MeshData& mesh = meshes.Get(meshes.Find(_mesh));
  const Matrix4x4& m = transform().localToWorldMatrix();
  Bounds world(m.MultiplyPoint3x4(mesh.bounds.center), Vector3::zero());
  const Vector3 lo = mesh.bounds.min();
  const Vector3 hi = mesh.bounds.max();
  for (int corner = 0; corner < 8; ++corner) {
    world.Encapsulate(m.MultiplyPoint3x4({(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z}));
  }
  return world;
}

void Renderer::OnEnable() { RenderService::Get().Register(*this); }
void Renderer::OnDisable() { RenderService::Get().Unregister(*this); }

}  // namespace engine::render
