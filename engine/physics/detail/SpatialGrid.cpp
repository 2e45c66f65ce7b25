#include "engine/physics/detail/SpatialGrid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {
constexpr size_t kInitialBuckets = 1024;
constexpr float kCellLimit = 1.0e9f;  // far outside any level; keeps the cell index in range
}  // namespace

SpatialGrid::SpatialGrid(float cellSize) { Reset(cellSize); }

void SpatialGrid::Reset(float cellSize) {
  _cellSize = cellSize > 0.01f ? cellSize : 0.01f;
  _inverse = 1.0f / _cellSize;
  _buckets.assign(kInitialBuckets, {});
  _mask = static_cast<uint32_t>(kInitialBuckets - 1);
  _entries = 0;
  _oversize.clear();
}

int32_t SpatialGrid::Cell(float v) const {
  const float c = std::floor(v * _inverse);
  if (!(c > -kCellLimit)) return static_cast<int32_t>(-kCellLimit);  // also NaN
  if (c > kCellLimit) return static_cast<int32_t>(kCellLimit);
  return static_cast<int32_t>(c);
}

CellRange SpatialGrid::RangeOf(float minX, float minZ, float maxX, float maxZ) const {
  CellRange r;
  r.x0 = Cell(minX);
  r.z0 = Cell(minZ);
  r.x1 = Cell(maxX);
  r.z1 = Cell(maxZ);
  return r;
}

CellRange SpatialGrid::RangeOf(const Aabb& box) const {
  CellRange r = RangeOf(box.min.x, box.min.z, box.max.x, box.max.z);
  const int64_t cells = (static_cast<int64_t>(r.x1) - r.x0 + 1) * (static_cast<int64_t>(r.z1) - r.z0 + 1);
  if (cells > kMaxCellsPerEntry) r = CellRange{0, 0, -1, -1, true};
  return r;
}

void SpatialGrid::Insert(uint32_t id, const CellRange& range) {
  if (range.oversize) {
    _oversize.push_back(id);
    return;
  }
  for (int32_t z = range.z0; z <= range.z1; ++z) {
    for (int32_t x = range.x0; x <= range.x1; ++x) {
      _buckets[Hash(x, z) & _mask].push_back({id, x, z});
      ++_entries;
    }
  }
  if (_entries > _buckets.size() * 2) Grow();
}

void SpatialGrid::Remove(uint32_t id, const CellRange& range) {
  if (range.oversize) {
    auto it = std::find(_oversize.begin(), _oversize.end(), id);
    if (it != _oversize.end()) _oversize.erase(it);  // keeps the visiting order stable
    return;
  }
  for (int32_t z = range.z0; z <= range.z1; ++z) {
    for (int32_t x = range.x0; x <= range.x1; ++x) {
      auto& bucket = _buckets[Hash(x, z) & _mask];
      for (size_t i = 0; i < bucket.size(); ++i) {
        if (bucket[i].id == id && bucket[i].x == x && bucket[i].z == z) {
          bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
          --_entries;
          break;
        }
      }
    }
  }
}

void SpatialGrid::Grow() {
  std::vector<std::vector<Entry>> old;
  old.swap(_buckets);
  _buckets.assign(old.size() * 2, {});
  _mask = static_cast<uint32_t>(_buckets.size() - 1);
  for (const auto& bucket : old) {
    for (const Entry& e : bucket) _buckets[Hash(e.x, e.z) & _mask].push_back(e);
  }
}

}  // namespace engine::detail
