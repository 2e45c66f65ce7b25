#pragma once
// What MeshRenderer and SkinnedMeshRenderer share: a procedural mesh and this renderer's own
// material. A renderer draws while it is enabled and its object is active.
#include "engine/core/Behaviour.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/data/Registration.h"

namespace engine::render {

namespace detail {
class SceneCollector;
}

class RenderService;

class Renderer : public Behaviour {
 public:
  KV_COMPONENT_TYPE(Renderer);

  // This renderer's material; writes change this renderer only. Transient reference.
  Material& material() { return _material; }
  const Material& material() const { return _material; }
  // Replaces the material with a copy of `material`.
  void SetMaterial(const Material& material) { _material = material; }

  const MeshShape& mesh() const { return _mesh; }
  void SetMesh(const MeshShape& shape);

  // World-space box around the mesh as currently placed.
  Bounds bounds() const;

  // The mesh and the material's shader properties one by one, as data names them.
  PrimitiveType meshType() const { return _mesh.type; }
  void SetMeshType(PrimitiveType type);
  Vector3 meshSize() const { return _mesh.size; }
  void SetMeshSize(Vector3 size);
  float meshRadius() const { return _mesh.radius; }
  void SetMeshRadius(float radius);
  int meshSegments() const { return _mesh.segments; }
  void SetMeshSegments(int segments);
  Color baseColor() const { return _material.baseColor(); }
  void SetBaseColor(Color color) { _material.SetColor(Material::kBaseColor, color); }
  Color emissionColor() const { return _material.emissionColor(); }
  void SetEmissionColor(Color color) { _material.SetColor(Material::kEmissionColor, color); }
  float fillAmount() const { return _material.fillAmount(); }
  void SetFillAmount(float amount) { _material.SetFloat(Material::kFillAmount, amount); }

 protected:
  Renderer(MeshShape mesh, Material material);
  void OnEnable() override;
  void OnDisable() override;

  // Blend-shape weights 0..100 that the vertex shader applies (zero for plain meshes).
  Vector4 _blendWeights = Vector4::zero();

 private:
  friend class RenderService;
  friend class detail::SceneCollector;
  MeshShape _mesh;
  Material _material;
  int _meshId = -1;       // resolved by the render service, -1 when the shape changed
  int _registryIndex = -1;
};

}  // namespace engine::render
