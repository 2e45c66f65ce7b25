/*
 * Holds a renderer's mesh shape and material, and lists it with the render service while it is
 * enabled. Shape edits all pass through SetMesh, which marks the resolved mesh id as stale.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/render/detail/MeshCache.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::render {

Renderer::Renderer(MeshShape mesh, Material material) : _mesh(mesh), _material(std::move(material)) {}

void Renderer::SetMesh(const MeshShape& shape) {
  _mesh = shape;
  // Without this the id would still name the mesh of the previous shape.
  _meshId = -1;
}

Bounds Renderer::bounds() const {
  detail::MeshCache& meshes = *RenderService::Get()._meshes;
  // Looks the mesh up by shape rather than by _meshId, so the result is right immediately after
  // SetMesh.
  const MeshData& mesh = meshes.Get(meshes.Find(_mesh));
  const Matrix4x4& m = transform().localToWorldMatrix();
  // Starts as a point at the transformed centre; a box started at the world origin would always
  // include the origin.
  Bounds world(m.MultiplyPoint3x4(mesh.bounds.center), Vector3::zero());
  const Vector3 lo = mesh.bounds.min();
  const Vector3 hi = mesh.bounds.max();
  // Bits 0, 1 and 2 pick the high side of x, y and z: corner 5 is (hi.x, lo.y, hi.z). All eight
  // are needed because rotation can make any of them the extreme.
  for (int corner = 0; corner < 8; ++corner) {
    world.Encapsulate(m.MultiplyPoint3x4({(corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z}));
  }
  return world;
}

void Renderer::OnEnable() { RenderService::Get().Register(*this); }
void Renderer::OnDisable() { RenderService::Get().Unregister(*this); }

void Renderer::SetMeshType(PrimitiveType type) {
  MeshShape shape = _mesh;
  shape.type = type;
  SetMesh(shape);
}

void Renderer::SetMeshSize(Vector3 size) {
  MeshShape shape = _mesh;
  shape.size = size;
  SetMesh(shape);
}

void Renderer::SetMeshRadius(float radius) {
  MeshShape shape = _mesh;
  shape.radius = radius;
  SetMesh(shape);
}

void Renderer::SetMeshSegments(int segments) {
  MeshShape shape = _mesh;
  shape.segments = segments;
  SetMesh(shape);
}

// Abstract base: its fields are inherited by the concrete renderers.
KV_COMPONENT(Renderer, "Renderer", KV_PROPERTY(mesh, meshType, SetMeshType), KV_PROPERTY(size, meshSize, SetMeshSize),
             KV_PROPERTY(radius, meshRadius, SetMeshRadius), KV_PROPERTY(segments, meshSegments, SetMeshSegments),
             KV_PROPERTY(baseColor, baseColor, SetBaseColor), KV_PROPERTY(emissionColor, emissionColor, SetEmissionColor),
             KV_PROPERTY(fillAmount, fillAmount, SetFillAmount))

}  // namespace engine::render
