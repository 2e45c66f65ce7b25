/*
 * Bounds-checked access to single blend-shape weights kept in a Vector4 member inherited from
 * Renderer. The single-weight setter and getter share one index check, and the registration
 * exposes the weights together.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <string>

#include "engine/core/Errors.h"
#include "engine/data/ComponentRegistry.h"

namespace engine::render {
namespace {

float& WeightAt(Vector4& v, int index) {
  if (index < 0 || index >= SkinnedMeshRenderer::kBlendShapeCount) {
    throw IndexOutOfRangeException("blend shape index " + std::to_string(index) + " is out of range (0.." +
                                   std::to_string(SkinnedMeshRenderer::kBlendShapeCount - 1) + ")");
  }
  return v[index];
}

}  // namespace

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) { WeightAt(_blendWeights, index) = weight; }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  // WeightAt needs a mutable reference, so this const method indexes a copy.
  Vector4 copy = _blendWeights;
  return WeightAt(copy, index);
}

KV_COMPONENT(SkinnedMeshRenderer, "SkinnedMeshRenderer", KV_BASE(Renderer),
             KV_PROPERTY(blendShapeWeights, blendShapeWeights, SetBlendShapeWeights))

}  // namespace engine::render
