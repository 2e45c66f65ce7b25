#pragma once
// Engine-internal: the broadphase. A hashed uniform grid over the ground plane (x and z; y is
// ignored, tracks are long and flat). Each entry sits in every cell its box covers; boxes that
// would cover too many cells go to one list that every visit includes. Entries keep their cell,
// so hash collisions are filtered out and the table can grow without outside help.
#include <cstdint>
#include <vector>

#include "engine/physics/detail/Shapes.h"

namespace engine::detail {

struct CellRange {
  int32_t x0 = 0;
  int32_t z0 = 0;
  int32_t x1 = -1;
  int32_t z1 = -1;
  bool oversize = false;
  bool operator==(const CellRange&) const = default;
};

class SpatialGrid {
 public:
  static constexpr int64_t kMaxCellsPerEntry = 64;

  explicit SpatialGrid(float cellSize = 4.0f);

  // Empties the grid and sets a new cell size.
  void Reset(float cellSize);
  float cellSize() const { return _cellSize; }

  CellRange RangeOf(const Aabb& box) const;
  // Cells covering the x/z rectangle [minX, maxX] x [minZ, maxZ], never oversize.
  CellRange RangeOf(float minX, float minZ, float maxX, float maxZ) const;
  void Insert(uint32_t id, const CellRange& range);
  void Remove(uint32_t id, const CellRange& range);

  // Calls f(id) for every entry in the cells of `range` and for every oversize entry. An id that
  // covers several of the cells is reported once per cell: callers stamp what they have seen.
  template <class F>
  void Visit(const CellRange& range, F&& f) const {
    for (uint32_t id : _oversize) f(id);
    for (int32_t z = range.z0; z <= range.z1; ++z) {
      for (int32_t x = range.x0; x <= range.x1; ++x) {
        for (const Entry& e : _buckets[Hash(x, z) & _mask]) {
          if (e.x == x && e.z == z) f(e.id);
        }
      }
    }
  }

 private:
  struct Entry {
    uint32_t id;
    int32_t x;
    int32_t z;
  };
  int32_t Cell(float v) const;
  static uint32_t Hash(int32_t x, int32_t z) {
    return (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(z) * 19349663u);
  }
  void Grow();

  float _cellSize;
  float _inverse;
  std::vector<std::vector<Entry>> _buckets;
  uint32_t _mask = 0;
  size_t _entries = 0;
  std::vector<uint32_t> _oversize;
};

}  // namespace engine::detail
