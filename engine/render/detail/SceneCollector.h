#pragma once
// Builds a frame's DrawList from the render service's registered components: culls renderers
// against the camera's view, picks a coarser mesh for far objects, groups opaque instances by mesh and sorts blended ones far to near,
// adds the particles of every burst and lays out world text.
#include <vector>

#include "engine/render/detail/DrawList.h"
#include "engine/render/detail/GlyphAtlas.h"
#include "engine/render/detail/MeshCache.h"
#include "engine/render/detail/TextLayout.h"

namespace engine::render {
class RenderService;
class Camera;
}  // namespace engine::render

namespace engine::render::detail {

class SceneCollector {
 public:
  // Objects whose radius on screen is below these many pixels draw with coarser meshes; below
  // kCullPixels they are not drawn at all (nor is text whose lines are under kTextCullPixels).
  static constexpr float kLowDetailPixels = 24.0f;
  static constexpr float kLowestDetailPixels = 8.0f;
  static constexpr float kCullPixels = 0.5f;
  static constexpr float kTextCullPixels = 2.0f;

  // `camera` may be null (nothing but the clear then); `atlas` null skips world text.
  // screenHeight (pixels) sizes objects on screen for the level of detail.
  void Collect(RenderService& service, const Camera* camera, int screenHeight, MeshCache& meshes, GlyphAtlas* atlas,
               DrawList& out);

 private:
  struct Sortable {
    float key;  // depth of the centre
    int mesh;   // mesh id * 4, plus 2 when filled, plus 1 when mirrored
    int index;  // into _scratch
  };
  std::vector<InstanceData> _scratch;
  std::vector<Sortable> _opaque;
  std::vector<Sortable> _blended;
  std::vector<float> _batchDepth;  // scratch for ordering the opaque batches
  std::vector<int> _batchOrder;
  std::vector<Batch> _batches;
  std::vector<GlyphQuad> _glyphs;
  struct LabelOrder {
    float depth;
    int index;
  };
  std::vector<LabelOrder> _labels;
};

}  // namespace engine::render::detail
