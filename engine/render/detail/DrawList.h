#pragma once
// One frame's 3D work, built on the CPU from the registered components and handed to the GPU
// renderer: per-instance data grouped into instanced batches, plus world text as glyph quads.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace engine::render::detail {

// Laid out as the vertex shader's per-instance attributes.
struct InstanceData {
  float model[12];    // rows of the affine object-to-world matrix
  float normal[9];    // rows of its inverse transpose (up to scale)
  float color[4];     // base colour, sRGB
  float emission[4];  // rgb emission; w = fill amount (above 1: no fill)
  float blend[4];     // blend-shape weights 0..1
};
static_assert(sizeof(InstanceData) == 33 * sizeof(float));

struct Batch {
  int mesh;
  bool mirrored;  // negative-determinant transforms: triangles wind the other way
  bool fill;      // some instance is partly filled: the shader that tests the fill level
  int first;      // into DrawList::instances
  int count;
};

// Laid out as the world-text shader's vertex attributes.
struct TextVertex {
  float position[3];
  float uv[2];        // atlas pixels
  float color[4];
  float outline[4];
  float outlineEdge;  // distance-field value where the outline ends (0.5: no outline)
};

struct DrawList {
  Matrix4x4 viewProjection = Matrix4x4::identity();
  Vector3 toLight = Vector3::up();  // unit, world space
  Color lightColor = Color::white();
  Color ambient = Color::gray();
  bool sky = true;
  Color skyTop, skyBottom, clearColor;
  std::vector<InstanceData> instances;
  std::vector<Batch> opaque;
  std::vector<Batch> transparent;  // far to near
  std::vector<TextVertex> text;    // quads of 4 vertices
  int culled = 0;

  void Clear() {
    instances.clear();
    opaque.clear();
    transparent.clear();
    text.clear();
    culled = 0;
  }
};

}  // namespace engine::render::detail
