#include "engine/render/detail/MeshCache.h"

namespace engine::render::detail {

int MeshCache::Find(const MeshShape& shape) {
  const MeshShape canonical = shape.Canonical();
  for (size_t i = 0; i < _shapes.size(); ++i) {
    if (_shapes[i] == canonical) return static_cast<int>(i);
  }
  _shapes.push_back(canonical);
  _meshes.push_back(BuildMesh(canonical));
  return static_cast<int>(_meshes.size() - 1);
}

}  // namespace engine::render::detail
