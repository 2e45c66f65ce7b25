/*
 * Hands out mesh ids as indexes into three vectors that grow together and never shrink, so an id
 * stays valid. Find searches linearly by canonical shape; LowDetail goes through Find and
 * remembers the result for each mesh and level.
 */
#include "engine/render/detail/MeshCache.h"

#include <algorithm>

namespace engine::render::detail {

int MeshCache::Find(const MeshShape& shape) {
  const MeshShape canonical = shape.Canonical();
  for (size_t i = 0; i < _shapes.size(); ++i) {
    if (_shapes[i] == canonical) return static_cast<int>(i);
  }
  _shapes.push_back(canonical);
  _meshes.push_back(BuildMesh(canonical));
  _coarser.emplace_back();
  return static_cast<int>(_meshes.size() - 1);
}

int MeshCache::LowDetail(int id, int level) {
  if (level <= 0) return id;
  int& slot = level == 1 ? _coarser[static_cast<size_t>(id)].level1 : _coarser[static_cast<size_t>(id)].level2;
  if (slot < 0) {
    MeshShape coarse = _shapes[static_cast<size_t>(id)];
    // Never below 6 segments: 16 gives 8 at level 1, but at level 2 the quarter, 4, is raised to
    // 6.
    coarse.segments = std::max(6, coarse.segments / (level == 1 ? 2 : 4));
    if (level >= 2 && coarse.type == PrimitiveType::RoundedBox) coarse = MeshShape::Box(coarse.size);
    const int found = Find(coarse);  // may grow _coarser, so `slot` is looked up again
    (level == 1 ? _coarser[static_cast<size_t>(id)].level1 : _coarser[static_cast<size_t>(id)].level2) = found;
    return found;
  }
  return slot;
}

}  // namespace engine::render::detail
