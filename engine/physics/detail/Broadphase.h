#pragma once
// Engine-internal: the broadphase. A dense grid of cells over the ground plane (x and z; y is
// ignored, tracks are long and flat) with two layers of entries filed in the same cells, every
// cell's entries stored together:
// - the settled layer holds colliders without a body that have not moved for a while (the
//   track). It is rebuilt only when enough of it has changed; a collider that leaves it (moved,
//   removed, given a body) is blanked in place.
// - the moving layer holds everything else (bodies, newly added or recently moved colliders)
//   and is refiled whenever one of them changed, which is every step while anything moves.
// A visit computes its cells once and reads both layers row by row. Boxes that would cover too
// many cells, and moving boxes outside the grid, sit in short lists every visit includes; when
// too many boxes stray outside, the grid is laid out again over everything.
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
  // Once per physics step: ages moved colliders and rebuilds the settled layer when worthwhile.
  void Tick();
  // Refiles the moving layer if it changed; visits need it up to date.
  void Prepare() {
    if (_movingDirty) RebuildMoving();
  }

  // Calls f(slot, box) for every entry whose box meets the x/z rectangle. A slot covering
  // several of the rectangle's cells is reported once per cell: callers stamp what they test.
  template <class F>
  void Visit(float minX, float minZ, float maxX, float maxZ, F&& f) const {
#if defined(__SSE2__)
    const __m128 q = _mm_set_ps(-minZ, -minX, maxZ, maxX);
    auto near = [&](const Filed& e) { return _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(e.key), q)) == 0xF; };
#else
    auto near = [&](const Filed& e) {
      return static_cast<bool>((e.key[0] <= maxX) & (e.key[1] <= maxZ) & (e.key[2] <= -minX) & (e.key[3] <= -minZ));
    };
#endif
    if (_loose) [[unlikely]] {
      for (const std::vector<Filed>* list : {&_settled.large, &_moving.large, &_strays}) {
        for (const Filed& e : *list) {
          if (near(e)) f(e.slot, e.box());
        }
      }
    }
    const Frame& g = _frame;
    if (g.width == 0) return;
#if defined(__SSE2__)
    // The four cell indices at once, with the same arithmetic and clamping as Frame::Clamped
    // (maxps with zero first also turns NaN into 0).
    alignas(16) int32_t cells[4];
    {
      const __m128 v = _mm_set_ps(maxZ, minZ, maxX, minX);
      const __m128 origin = _mm_set_ps(g.originZ, g.originZ, g.originX, g.originX);
      const __m128 last = _mm_set_ps(g.lastRow, g.lastRow, g.lastColumn, g.lastColumn);
      __m128 f = _mm_mul_ps(_mm_sub_ps(v, origin), _mm_set1_ps(g.inverse));
      f = _mm_min_ps(_mm_max_ps(f, _mm_setzero_ps()), last);
      _mm_store_si128(reinterpret_cast<__m128i*>(cells), _mm_cvttps_epi32(f));
    }
    const int32_t cx0 = cells[0];
    const int32_t cx1 = cells[1];
    const int32_t cz0 = cells[2];
    const int32_t cz1 = cells[3];
#else
    const int32_t cx0 = g.Clamped(minX, g.originX, g.lastColumn);
    const int32_t cx1 = g.Clamped(maxX, g.originX, g.lastColumn);
    const int32_t cz0 = g.Clamped(minZ, g.originZ, g.lastRow);
    const int32_t cz1 = g.Clamped(maxZ, g.originZ, g.lastRow);
#endif
    // A query wholly outside the grid clamps onto its edge cells; the box tests reject those.
    const Filed* settled = _settled.entries.data();
    const Filed* moving = _moving.entries.data();
    for (int32_t z = cz0; z <= cz1; ++z) {
      // The cells of one row are stored one after another, so each layer's row is one run.
      if (z >= _settled.rowLo && z <= _settled.rowHi) {
        const uint32_t* s = _settled.start.data() + static_cast<size_t>(z - _settled.rowLo) * static_cast<size_t>(g.width);
        for (const Filed *e = settled + s[cx0], *end = settled + s[cx1 + 1]; e != end; ++e) {
          if (near(*e)) f(e->slot, e->box());
        }
      }
      if (z >= _moving.rowLo && z <= _moving.rowHi) {
        const uint32_t* m = _moving.start.data() + static_cast<size_t>(z - _moving.rowLo) * static_cast<size_t>(g.width);
        for (const Filed *e = moving + m[cx0], *end = moving + m[cx1 + 1]; e != end; ++e) {
          if (near(*e)) f(e->slot, e->box());
        }
      }
    }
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
  // The layout of the cells: which world rectangle they cover and how finely.
  struct Frame {
    float cell = 1.0f;
    float inverse = 1.0f;
    float originX = 0.0f;  // world x and z of cell (0, 0)
    float originZ = 0.0f;
    float lastColumn = 0.0f;  // width - 1 and height - 1
    float lastRow = 0.0f;
    int32_t x0 = 0;
    int32_t z0 = 0;
    int32_t width = 0;
    int32_t height = 0;

    size_t cells() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
    // Column (or row) of a coordinate, clamped into the grid. Values below the origin truncate
    // to 0 just as they would floor and clamp, so no floor is needed.
    int32_t Clamped(float v, float origin, float last) const {
      float f = (v - origin) * inverse;
      f = f > 0.0f ? f : 0.0f;  // also NaN
      f = f < last ? f : last;
      return static_cast<int32_t>(f);
    }
    bool Holds(const Aabb& b) const {
      const float maxX = originX + static_cast<float>(width) * cell;
      const float maxZ = originZ + static_cast<float>(height) * cell;
      return b.min.x >= originX && b.max.x <= maxX && b.min.z >= originZ && b.max.z <= maxZ;
    }
  };
  // One layer of entries filed in the frame's cells, over the rows from rowLo to rowHi that
  // hold any (so refiling a few moving boxes does not touch the whole grid).
  struct Layer {
    std::vector<uint32_t> start;  // offsets into entries for each cell of those rows, and one more
    std::vector<Filed> entries;
    std::vector<Filed> large;
    int32_t rowLo = 0;
    int32_t rowHi = -1;

    void Build(const Frame& frame, const std::vector<Entry>& items, std::vector<int32_t>& ranges,
               std::vector<uint32_t>& cursor);
    // Empties the slot's entries in the cells of `box` (its box when the layer was built).
    void Blank(const Frame& frame, uint32_t slot, const Aabb& box);
  };
  enum class Tier : uint8_t { None, Settled, Moving };
  struct Member {
    Tier tier = Tier::None;
    bool settles = false;
    Aabb box;
    Aabb settledBox;  // the box it was filed under in the settled layer
    int64_t lastMoved = 0;
    uint32_t movingIndex = 0;
  };

  static Filed File(const Aabb& box, uint32_t slot);
  void Plan(const Aabb& area, size_t count);
  void RebuildSettled();
  void RebuildMoving();
  void JoinMoving(uint32_t slot);
  void LeaveMoving(uint32_t slot);
  bool Settled(const Member& m) const;

  float _cellSize = 4.0f;
  Frame _frame;
  Layer _settled;
  Layer _moving;
  std::vector<Filed> _strays;  // moving boxes outside the frame
  std::vector<Member> _members;  // by slot
  std::vector<uint32_t> _movingSlots;
  std::vector<Entry> _items;  // scratch for rebuilds
  std::vector<int32_t> _ranges;
  std::vector<uint32_t> _cursor;
  size_t _settledCount = 0;
  size_t _blanked = 0;
  int64_t _clock = 0;
  int64_t _lastSettledBuild = 0;
  bool _movingDirty = false;
  bool _relayout = false;
  bool _loose = false;  // any large or stray entries
  void NoteLoose() { _loose = !_settled.large.empty() || !_moving.large.empty() || !_strays.empty(); }
};

}  // namespace engine::detail
