#pragma once
// One mesh per distinct shape, built on first use and kept for the service's life; the id is
// what instanced batches group by.
#include <vector>

#include "engine/render/Mesh.h"

namespace engine::render::detail {

class MeshCache {
 public:
  // The id of the mesh for `shape` (equal canonical shapes share one), building it if needed.
  int Find(const MeshShape& shape);
  const MeshData& Get(int id) const { return _meshes[static_cast<size_t>(id)]; }
  int count() const { return static_cast<int>(_meshes.size()); }

 private:
  std::vector<MeshShape> _shapes;
  std::vector<MeshData> _meshes;
};

}  // namespace engine::render::detail
