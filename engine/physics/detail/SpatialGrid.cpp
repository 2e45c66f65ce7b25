/*
 * Files boxes by ground position so nearby ones can be found without scanning them all. World x
 * and z become cell indices in Cell, RangeOf turns a box into a range of cells, and Insert stores
 * one copy of the entry per cell in the bucket its hash selects. The grid doesn't remember where
 * an id lies, so the caller keeps the range it inserted with and hands it back to Remove or Move.
 */
#include "engine/physics/detail/SpatialGrid.h"

#include <algorithm>

namespace engine::detail {
namespace {
// A power of two, so that _mask (count minus one) selects a bucket with a bitwise and. Grow
// doubles the count, which preserves this.
constexpr size_t kInitialBuckets = 1024;
constexpr float kCellLimit = 1.0e9f;  // far outside any level; keeps the cell index in range
}  // namespace

SpatialGrid::SpatialGrid(float cellSize) { Reset(cellSize); }

void SpatialGrid::Reset(float cellSize) {
  // Zero, negative and NaN sizes fail the comparison and become 0.01, so _inverse never divides by
  // zero.
  _cellSize = cellSize > 0.01f ? cellSize : 0.01f;
  _inverse = 1.0f / _cellSize;
  _buckets.assign(kInitialBuckets, {});
  _mask = static_cast<uint32_t>(kInitialBuckets - 1);
  _entries = 0;
  _oversize.clear();
}

int32_t SpatialGrid::Cell(float v) const {
  // Floor by hand: the pinned baseline instruction set has no rounding instruction, and
  // std::floor becomes a library call on a path every query takes.
  const float c = v * _inverse;
  if (!(c > -kCellLimit)) return static_cast<int32_t>(-kCellLimit);  // also NaN
  if (c > kCellLimit) return static_cast<int32_t>(kCellLimit);
  const auto i = static_cast<int32_t>(c);
  // The cast truncates towards zero, so negative fractions need one step down: with 4-unit cells,
  // -1 gives c = -0.25, i = 0 and cell -1, while -4 gives exactly -1 and stays.
  return c < static_cast<float>(i) ? i - 1 : i;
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
  // The product needs 64 bits, since clamped indices can span two billion cells per axis. With
  // 4-unit cells, 8 x 8 = 64 cells still go into buckets, but 9 x 8 = 72 make the box oversize.
  const int64_t cells = (static_cast<int64_t>(r.x1) - r.x0 + 1) * (static_cast<int64_t>(r.z1) - r.z0 + 1);
  if (cells > kMaxCellsPerEntry) r = CellRange{0, 0, -1, -1, true};
  return r;
}

void SpatialGrid::Insert(uint32_t id, const CellRange& range, const Aabb& box) {
  if (range.oversize) {
    _oversize.push_back({box, id, 0, 0});
    return;
  }
  for (int32_t z = range.z0; z <= range.z1; ++z) {
    for (int32_t x = range.x0; x <= range.x1; ++x) {
      _buckets[Hash(x, z) & _mask].push_back({box, id, x, z});
      ++_entries;
    }
  }
  if (_entries > _buckets.size() * 2) Grow();
}

void SpatialGrid::Remove(uint32_t id, const CellRange& range) {
  if (range.oversize) {
    auto it = std::find_if(_oversize.begin(), _oversize.end(), [&](const Entry& e) { return e.id == id; });
    if (it != _oversize.end()) _oversize.erase(it);  // keeps the visiting order stable
    return;
  }
  for (int32_t z = range.z0; z <= range.z1; ++z) {
    for (int32_t x = range.x0; x <= range.x1; ++x) {
      auto& bucket = _buckets[Hash(x, z) & _mask];
      for (size_t i = 0; i < bucket.size(); ++i) {
        // The id alone is not enough: two cells of one entry can share a bucket, and each pass
        // must take out its own copy.
        if (bucket[i].id == id && bucket[i].x == x && bucket[i].z == z) {
          bucket.erase(bucket.begin() + static_cast<std::ptrdiff_t>(i));
          --_entries;
          break;
        }
      }
    }
  }
}

// Cells in both ranges are updated in place. Going from x 0..1 to x 1..2 erases the copy in column
// 0, refreshes column 1 and adds column 2. A `from` that isn't the entry's current range would
// leave stale copies behind.
void SpatialGrid::Move(uint32_t id, const CellRange& from, const CellRange& to, const Aabb& box) {
  if (from.oversize || to.oversize) {
    Remove(id, from);
    Insert(id, to, box);
    return;
  }
  // Cells it leaves, then cells it keeps (box refreshed) or enters.
  for (int32_t z = from.z0; z <= from.z1; ++z) {
    for (int32_t x = from.x0; x <= from.x1; ++x) {
      if (to.Contains(x, z)) continue;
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
  for (int32_t z = to.z0; z <= to.z1; ++z) {
    for (int32_t x = to.x0; x <= to.x1; ++x) {
      auto& bucket = _buckets[Hash(x, z) & _mask];
      if (from.Contains(x, z)) {
        for (Entry& e : bucket) {
          if (e.id == id && e.x == x && e.z == z) {
            e.box = box;
            break;
          }
        }
      } else {
        bucket.push_back({box, id, x, z});
        ++_entries;
      }
    }
  }
  if (_entries > _buckets.size() * 2) Grow();
}

// Ranges held by callers stay valid, because they name cells and not buckets. _mask must change
// before the entries are hashed again.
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
