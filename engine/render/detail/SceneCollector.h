#pragma once
// Builds a frame's DrawList from the render service's registered components: culls renderers
// against the camera's view, groups opaque instances by mesh and sorts blended ones far to near,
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
  // `camera` may be null (nothing but the clear then); `atlas` null skips world text.
  void Collect(RenderService& service, const Camera* camera, MeshCache& meshes, GlyphAtlas* atlas, DrawList& out);

 private:
  struct Sortable {
    float key;  // depth, for blended instances
    int mesh;   // mesh id * 2, plus 1 when mirrored
    int index;  // into _scratch
  };
  std::vector<InstanceData> _scratch;
  std::vector<Sortable> _opaque;
  std::vector<Sortable> _blended;
  std::vector<GlyphQuad> _glyphs;
  struct LabelOrder {
    float depth;
    int index;
  };
  std::vector<LabelOrder> _labels;
};

}  // namespace engine::render::detail
