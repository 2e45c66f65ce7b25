#pragma once
// Engine-internal: the broadphase. A hashed uniform grid over the ground plane (x and z; y is
// ignored, tracks are long and flat). Each entry sits in every cell its box covers and carries a
// copy of the box, so a visit tests boxes without leaving the bucket; boxes that would cover too
// many cells go to one list that every visit includes. Entries keep their cell, so hash
// collisions are filtered out and the table can grow without outside help.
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
  bool Contains(int32_t x, int32_t z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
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
  void Insert(uint32_t id, const CellRange& range, const Aabb& box);
  void Remove(uint32_t id, const CellRange& range);
  // Moves an entry from `from` to `to` (which may be the same cells) with its new box.
  void Move(uint32_t id, const CellRange& from, const CellRange& to, const Aabb& box);

  // Calls f(id, box) for every entry in the cells of `range` and for every oversize entry. An
  // id that covers several of the cells is reported once per cell: callers stamp what they have
  // tested.
  template <class F>
  void Visit(const CellRange& range, F&& f) const {
    for (const Entry& e : _oversize) f(e.id, e.box);
    for (int32_t z = range.z0; z <= range.z1; ++z) {
      for (int32_t x = range.x0; x <= range.x1; ++x) {
        for (const Entry& e : _buckets[Hash(x, z) & _mask]) {
          if (e.x == x && e.z == z) f(e.id, e.box);
        }
      }
    }
  }

 private:
  struct Entry {
    Aabb box;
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
  std::vector<Entry> _oversize;
};

}  // namespace engine::detail
