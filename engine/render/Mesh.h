#pragma once
// Procedural meshes: the shapes the game's objects are made of. A MeshShape names a primitive and
// its dimensions in local units; every renderer with an equal shape shares one mesh on the GPU,
// which is what lets a level's objects draw in a few instanced calls (vary the look through the
// transform's scale and the material, not through the shape, where you can).
#include <cstdint>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/data/EnumNames.h"

namespace engine::render {

enum class PrimitiveType : uint8_t { Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Cone, Torus };
KV_ENUM_NAMES(PrimitiveType, Box, RoundedBox, Cylinder, Sphere, Capsule, Plane, Cone, Torus)

// Every primitive is centred on the local origin. `size` is the full extent along x, y and z:
//   Box, RoundedBox, Sphere: the three edge lengths / diameters.
//   Cylinder, Cone: diameters size.x and size.z, height size.y (the cone's apex on top).
//   Capsule: diameter size.x (depth size.z), total height size.y (at least the diameter).
//   Plane: size.x by size.z, facing up; size.y is ignored.
//   Torus: outer diameter size.x, lying in the xz plane, tube radius `radius`; size.y ignored.
struct MeshShape {
  PrimitiveType type = PrimitiveType::Box;
  Vector3 size = Vector3::one();
  float radius = 0.1f;  // RoundedBox corner radius, Torus tube radius (local units)
  int segments = 24;    // around the y axis / the torus tube; 3..128

  static MeshShape Box(Vector3 size = Vector3::one()) { return {PrimitiveType::Box, size, 0.1f, 24}; }
  static MeshShape RoundedBox(Vector3 size, float radius) {
    return {PrimitiveType::RoundedBox, size, radius, 24};
  }
  static MeshShape Of(PrimitiveType type, Vector3 size = Vector3::one()) { return {type, size, 0.1f, 24}; }

  // The same shape with the fields this type ignores set to their defaults, so that shapes that
  // draw alike compare equal (and share a mesh).
  MeshShape Canonical() const;
  friend bool operator==(const MeshShape& a, const MeshShape& b) {
    return a.type == b.type && a.size == b.size && a.radius == b.radius && a.segments == b.segments;
  }
};

struct MeshVertex {
  Vector3 position;
  Vector3 normal;  // unit
};

// Triangles list; front faces wind clockwise seen from outside (the left-handed convention: the
// engine's Cross(b - a, c - a) points out of the surface).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;
  Bounds bounds;
};

MeshData BuildMesh(const MeshShape& shape);

}  // namespace engine::render
