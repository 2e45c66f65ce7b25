#pragma once
// Engine-internal: the broadphase. Two tables of cells over the ground plane (x and z; y is
// ignored, tracks are long and flat), each a dense grid over the boxes it holds with every
// cell's entries stored together:
// - the settled table holds colliders without a body that have not moved for a while (the
//   track). It is rebuilt only when enough of it has changed; a collider that leaves it (moved,
//   removed, given a body) is blanked in place.
// - the moving table holds everything else (bodies, newly added or recently moved colliders)
//   and is rebuilt whenever one of them changed, which is every step while anything moves.
// A box that would cover too many cells sits in a list that every visit includes.
#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/physics/detail/Shapes.h"

namespace engine::detail {

class Broadphase {
 public:
  explicit Broadphase(float cellSize);

  // Forgets every entry and sets the base cell edge in world units.
  void Reset(float cellSize);
  float cellSize() const { return _cellSize; }

  void Add(uint32_t slot, const Aabb& box, bool settles);
  void Remove(uint32_t slot);
  // The slot's box changed, or whether it may settle (it has no body) changed.
  void Update(uint32_t slot, const Aabb& box, bool settles);
  // Once per physics step: ages moved colliders and rebuilds the settled table when worthwhile.
  void Tick();
  // Rebuilds the moving table if it changed; visits need it up to date.
  void Prepare() {
    if (_movingDirty) RebuildMoving();
  }

  // Calls f(slot, box) for every entry whose box meets the x/z rectangle. A slot covering
  // several of the rectangle's cells is reported once per cell: callers stamp what they test.
  template <class F>
  void Visit(float minX, float minZ, float maxX, float maxZ, F&& f) const {
    _settled.Visit(minX, minZ, maxX, maxZ, f);
    _moving.Visit(minX, minZ, maxX, maxZ, f);
  }

 private:
  struct Entry {
    Aabb box;
    uint32_t slot;
  };
  // A filed entry: the x/z extent as (min x, min z, -max x, -max z), so that one four-wide
  // comparison against (max x, max z, -min x, -min z) of a query tells whether they meet.
  struct alignas(16) Filed {
    float key[4];
    float minY;
    float maxY;
    uint32_t slot;
    Aabb box() const { return {{key[0], minY, key[1]}, {-key[2], maxY, -key[3]}}; }
  };
  struct Table {
    float cell = 4.0f;
    float inverse = 0.25f;
    float originX = 0.0f;  // world x and z of cell (0, 0)
    float originZ = 0.0f;
    float lastColumn = 0.0f;  // width - 1 and height - 1
    float lastRow = 0.0f;
    int32_t x0 = 0;
    int32_t z0 = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> start;  // width * height + 1 offsets into entries
    std::vector<Filed> entries;
    std::vector<Filed> large;
    std::vector<int32_t> ranges;  // scratch for builds

    // At least minCells cells, or four per item, before cells are made coarser to fit.
    void Build(const std::vector<Entry>& items, float baseCell, int64_t minCells, std::vector<uint32_t>& scratch);
    // Empties the slot's entries in the cells of `box` (its box when the table was built).
    void Blank(uint32_t slot, const Aabb& box);
    int32_t Cell(float v) const {
      // Floor by hand: the pinned baseline instruction set has no rounding instruction, and
      // std::floor becomes a library call on a path every query takes.
      constexpr float kLimit = 1.0e9f;  // far outside any level; keeps the index in range
      float c = v * inverse;
      c = c > -kLimit ? c : -kLimit;  // also NaN
      c = c < kLimit ? c : kLimit;
      const auto i = static_cast<int32_t>(c);
      return c < static_cast<float>(i) ? i - 1 : i;
    }
    // Cell column (or row) of a coordinate, clamped into the table. Values below the origin
    // truncate to 0 just as they would floor and clamp, so no floor is needed.
    static int32_t Clamped(float v, float origin, float inverseCell, float last) {
      float f = (v - origin) * inverseCell;
      f = f > 0.0f ? f : 0.0f;  // also NaN
      f = f < last ? f : last;
      return static_cast<int32_t>(f);
    }
    template <class F>
    void Visit(float minX, float minZ, float maxX, float maxZ, F& f) const {
#if defined(__SSE2__)
      const __m128 q = _mm_set_ps(-minZ, -minX, maxZ, maxX);
      auto near = [&](const Filed& e) { return _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(e.key), q)) == 0xF; };
#else
      auto near = [&](const Filed& e) {
        return static_cast<bool>((e.key[0] <= maxX) & (e.key[1] <= maxZ) & (e.key[2] <= -minX) & (e.key[3] <= -minZ));
      };
#endif
      for (const Filed& e : large) {
        if (near(e)) f(e.slot, e.box());
      }
      if (width == 0) return;
      const int32_t cx0 = Clamped(minX, originX, inverse, lastColumn);
      const int32_t cx1 = Clamped(maxX, originX, inverse, lastColumn);
      const int32_t cz0 = Clamped(minZ, originZ, inverse, lastRow);
      const int32_t cz1 = Clamped(maxZ, originZ, inverse, lastRow);
      // A query wholly outside the table clamps onto its edge cells; the box tests reject those.
      const Filed* data = entries.data();
      for (int32_t z = cz0; z <= cz1; ++z) {
        const uint32_t* row = start.data() + static_cast<size_t>(z) * static_cast<size_t>(width);
        // The cells of one row are stored one after another, so the row is a single run.
        const Filed* end = data + row[cx1 + 1];
        for (const Filed* e = data + row[cx0]; e != end; ++e) {
          if (near(*e)) f(e->slot, e->box());
        }
      }
    }
  };
  enum class Tier : uint8_t { None, Settled, Moving };
  struct Member {
    Tier tier = Tier::None;
    bool settles = false;
    Aabb box;
    Aabb settledBox;  // the box it was filed under in the settled table
    int64_t lastMoved = 0;
    uint32_t movingIndex = 0;
  };

  static Filed File(const Aabb& box, uint32_t slot);
  void RebuildSettled();
  void RebuildMoving();
  void JoinMoving(uint32_t slot);
  void LeaveMoving(uint32_t slot);
  bool Settled(const Member& m) const;

  float _cellSize = 4.0f;
  Table _settled;
  Table _moving;
  std::vector<Member> _members;  // by slot
  std::vector<uint32_t> _movingSlots;
  std::vector<Entry> _items;  // scratch for rebuilds
  std::vector<uint32_t> _scratch;
  size_t _settledCount = 0;
  size_t _blanked = 0;
  int64_t _clock = 0;
  int64_t _lastSettledBuild = 0;
  bool _movingDirty = false;
};

}  // namespace engine::detail
