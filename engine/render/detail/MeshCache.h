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
  // A coarser version of mesh `id` for objects that are small on screen: level 1 has half of the
  // segments, level 2 a quarter (and rounded boxes lose their rounding). `id` itself for
  // shapes without curves.
  int LowDetail(int id, int level);
  int count() const { return static_cast<int>(_meshes.size()); }

 private:
  std::vector<MeshShape> _shapes;
  std::vector<MeshData> _meshes;
  struct Coarser {
    int level1 = -1, level2 = -1;  // -1 until asked for
  };
  std::vector<Coarser> _coarser;
};

}  // namespace engine::render::detail
