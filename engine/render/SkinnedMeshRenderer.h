#pragma once
// A mesh renderer whose shape can be deformed by blend-shape weights. Our meshes are procedural,
// so the blend shapes are fixed deformations of any mesh, each scaled by its weight (0..100):
//   0 Bulge:   swells outwards along the normals by up to a quarter of the mesh's size
//   1 Squash:  flattens to half the height, widening to keep the volume roughly
//   2 Stretch: grows to one and a half times the height, narrowing
//   3 Taper:   narrows the top to a point
#include "engine/render/Renderer.h"
#include "engine/data/Registration.h"

namespace engine::render {

class SkinnedMeshRenderer final : public Renderer {
 public:
  KV_COMPONENT_TYPE(SkinnedMeshRenderer);

  enum BlendShape : int { Bulge = 0, Squash = 1, Stretch = 2, Taper = 3 };
  static constexpr int kBlendShapeCount = 4;

  explicit SkinnedMeshRenderer(MeshShape mesh = {}, Material material = {}) : Renderer(mesh, std::move(material)) {}

  int blendShapeCount() const { return kBlendShapeCount; }
  // index 0..3 (anything else throws IndexOutOfRangeException); weight in 0..100, values outside
  // extrapolate the deformation.
  void SetBlendShapeWeight(int index, float weight);
  float GetBlendShapeWeight(int index) const;
  // All four weights at once (x Bulge, y Squash, z Stretch, w Taper), as data stores them.
  Vector4 blendShapeWeights() const { return _blendWeights; }
  void SetBlendShapeWeights(Vector4 weights) { _blendWeights = weights; }
};

}  // namespace engine::render
