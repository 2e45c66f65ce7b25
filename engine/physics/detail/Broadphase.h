#pragma once
// Engine-internal: the broadphase. A dense grid of cells over the ground plane (x and z) with
// two layers of entries filed in the same cells, every cell's entries stored together:
// - the settled layer holds colliders that have not moved for a while: the track, and bodies at
//   rest (the loose trays along it), which would otherwise be refiled with every step of the
//   few that move. It is rebuilt only when enough of it has changed; a collider that leaves it
//   (moved, removed) is blanked in place.
// - the moving layer holds everything else (newly added or recently moved colliders) and is
//   refiled when one of them changed and a query needs it: a track whose queries look only for
//   the track never refiles the bodies that move over it.
// A query computes its cells once and reads both layers row by row, four entries at a time (a
// cell's entries are kept in quads, a field of four entries side by side), and skips a layer
// that holds none of the layers it asks for. It hands what it meets straight to the caller's
// test, with no list in between. Boxes that would cover too many cells, and moving boxes outside
// the grid, sit in short lists the queries include; when too many boxes stray outside, the grid
// is laid out again over everything.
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

  // `layers` is the collider's layer as a bit (LayerBit).
  void Add(uint32_t slot, const Aabb& box, uint32_t layers, bool trigger);
  void Remove(uint32_t slot);
  // The slot's box changed.
  void Update(uint32_t slot, const Aabb& box);
  // The collider's object moved to another layer.
  void SetLayers(uint32_t slot, uint32_t layers);
  // The collider became a trigger or stopped being one.
  void SetTrigger(uint32_t slot, bool trigger);
  static uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
  // How many entries sit on a layer outside 0..31 (no layer bit).
  size_t unlayered() const { return _unlayered; }
  // Once per physics step: ages moved colliders and rebuilds the settled layer when worthwhile.
  void Tick();
  // Calls visit(slot) for every entry whose box meets `q` (touching counts) and whose
  // layer is one of `layers` (every entry, also those without a layer bit, when `everyLayer` is
  // not 0). A slot covering several of the query's cells comes once per cell: callers stamp what
  // they test. With `triggersOnly`, entries that are not triggers may be left out (those filed
  // among triggers still come). Refiles the moving layer first when the query needs it.
  template <class Visit>
  void Query(const Aabb& q, uint32_t layers, uint32_t everyLayer, bool triggersOnly, Visit&& visit);

 private:
  struct Entry {
    Aabb box;
    uint32_t slot;
    uint32_t layers;
    bool trigger;
  };
  // Four entries, a field of all four side by side, so that one instruction tests it for all
  // of them; the extent as min x, min z, -max x, -max z, min y, -max y, so that every test is
  // a "less or equal". A cell's entries fill whole quads; lanes left over are blank and meet
  // nothing.
  struct alignas(64) Quad {
    float minX[4];
    float minZ[4];
    float negMaxX[4];
    float negMaxZ[4];
    uint32_t layers[4];  // 1 << layer, 0 for a layer outside 0..31
    float minY[4];
    float negMaxY[4];
    uint32_t slot[4];


    void Set(uint32_t lane, const Aabb& box, uint32_t slotIndex, uint32_t layerBits);
    void Blank(uint32_t lane);
  };
  // A query set up for testing the four entries of a quad at once: an entry is met when its
  // box meets the query and (its layer bits & layers) | everyLayer is not 0.
  struct Probe {
#if defined(__SSE2__)
    __m128 maxX, maxZ, negMinX, negMinZ, maxY, negMinY;
    __m128i layers, everyLayer;
    Probe(const Aabb& q, uint32_t layerBits, uint32_t every)
        : maxX(_mm_set1_ps(q.max.x)),
          maxZ(_mm_set1_ps(q.max.z)),
          negMinX(_mm_set1_ps(-q.min.x)),
          negMinZ(_mm_set1_ps(-q.min.z)),
          maxY(_mm_set1_ps(q.max.y)),
          negMinY(_mm_set1_ps(-q.min.y)),
          layers(_mm_set1_epi32(static_cast<int32_t>(layerBits))),
          everyLayer(_mm_set1_epi32(static_cast<int32_t>(every))) {}
    // Bit k set when lane k is met. The tests are paired off rather than chained: the answer
    // decides a branch, and the sooner it is known the less a wrong guess costs.
    uint32_t Test(const Quad& e) const {
      const __m128 x =
          _mm_and_ps(_mm_cmple_ps(_mm_load_ps(e.minX), maxX), _mm_cmple_ps(_mm_load_ps(e.negMaxX), negMinX));
      const __m128 z =
          _mm_and_ps(_mm_cmple_ps(_mm_load_ps(e.minZ), maxZ), _mm_cmple_ps(_mm_load_ps(e.negMaxZ), negMinZ));
      const __m128 y =
          _mm_and_ps(_mm_cmple_ps(_mm_load_ps(e.minY), maxY), _mm_cmple_ps(_mm_load_ps(e.negMaxY), negMinY));
      const __m128i bits =
          _mm_or_si128(_mm_and_si128(_mm_load_si128(reinterpret_cast<const __m128i*>(e.layers)), layers), everyLayer);
      const __m128 none = _mm_castsi128_ps(_mm_cmpeq_epi32(bits, _mm_setzero_si128()));
      return static_cast<uint32_t>(_mm_movemask_ps(_mm_andnot_ps(none, _mm_and_ps(_mm_and_ps(x, z), y))));
    }
#else
    float maxX, maxZ, negMinX, negMinZ, maxY, negMinY;
    uint32_t layers, everyLayer;
    Probe(const Aabb& q, uint32_t layerBits, uint32_t every)
        : maxX(q.max.x),
          maxZ(q.max.z),
          negMinX(-q.min.x),
          negMinZ(-q.min.z),
          maxY(q.max.y),
          negMinY(-q.min.y),
          layers(layerBits),
          everyLayer(every) {}
    uint32_t Test(const Quad& e) const {
      uint32_t hits = 0;
      for (uint32_t k = 0; k < 4; ++k) {
        const bool met = (e.minX[k] <= maxX) & (e.minZ[k] <= maxZ) & (e.negMaxX[k] <= negMinX) &
                         (e.negMaxZ[k] <= negMinZ) & (e.minY[k] <= maxY) & (e.negMaxY[k] <= negMinY) &
                         (((e.layers[k] & layers) | everyLayer) != 0);
        hits |= static_cast<uint32_t>(met) << k;
      }
      return hits;
    }
#endif
  };
  // A boxed entry of the short side lists.
  struct Filed {
    Aabb box;
    uint32_t slot;
    uint32_t layers;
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
    std::vector<uint32_t> start;  // the first quad of each cell of those rows, and one more
    std::vector<Quad> quads;
    std::vector<Filed> large;
    int32_t rowLo = 0;
    int32_t rowHi = -1;
    uint32_t layers = 0;  // every layer of the entries in cells (or more, after blanking)
    bool triggers = false;  // any trigger among them (or once was, after blanking)

    void Build(const Frame& frame, const std::vector<Entry>& items, std::vector<int32_t>& ranges,
               std::vector<uint32_t>& cursor);
    // Empties the slot's entries in the cells of `box` (its box when the layer was built).
    void Blank(const Frame& frame, uint32_t slot, const Aabb& box);
  };
  enum class Tier : uint8_t { None, Settled, Moving };
  struct Member {
    Tier tier = Tier::None;
    Aabb box;
    Aabb settledBox;  // the box it was filed under in the settled layer
    uint32_t layers = 0;
    bool trigger = false;
    int64_t lastMoved = 0;
    uint32_t movingIndex = 0;
  };

  template <class Visit>
  void QueryLayer(const Layer& layer, const int32_t* cells, const Probe& probe, Visit& visit) const;
  void Unsettle(uint32_t slot);
  void Plan(const Aabb& area, size_t count);
  void RebuildSettled();
  void RebuildMoving();
  void SummariseMoving();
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
  size_t _unlayered = 0;
  size_t _blanked = 0;
  int64_t _clock = 0;
  int64_t _lastSettledBuild = 0;
  // Every layer of the moving entries, filed or not yet (or more, after some left), and
  // whether any is a trigger: what decides if a query needs the moving layer at all.
  uint32_t _movingLayers = 0;
  bool _movingTriggers = false;
  bool _movingDirty = false;
  bool _relayout = false;
  bool _loose = false;  // any large entries, or any moving ones outside the grid
  void NoteLoose() { _loose = !_settled.large.empty() || !_moving.large.empty() || !_strays.empty(); }
};

template <class Visit>
[[gnu::always_inline]] inline void Broadphase::QueryLayer(const Layer& layer, const int32_t* cells,
                                                         const Probe& probe, Visit& visit) const {
  const int32_t z0 = std::max(cells[2], layer.rowLo);
  const int32_t z1 = std::min(cells[3], layer.rowHi);
  if (z0 > z1) return;
  const size_t width = static_cast<size_t>(_frame.width);
  const size_t cx0 = static_cast<size_t>(cells[0]);
  const size_t cx1 = static_cast<size_t>(cells[1]) + 1;
  const Quad* quads = layer.quads.data();
  const uint32_t* row = layer.start.data() + static_cast<size_t>(z0 - layer.rowLo) * width;
  for (int32_t z = z0; z <= z1; ++z, row += width) {
    // The cells of one row are stored one after another, so each row of the query is one run.
    for (const Quad *e = quads + row[cx0], *end = quads + row[cx1]; e != end; ++e) {
      for (uint32_t hits = probe.Test(*e); hits != 0; hits &= hits - 1) {
        const uint32_t k = static_cast<uint32_t>(__builtin_ctz(hits));
        visit(e->slot[k]);
      }
    }
  }
}

// Inlined into the queries, so that the query box stays in registers on its way to the first
// test and the caller's test runs in the loop.
template <class Visit>
[[gnu::always_inline]] inline void Broadphase::Query(const Aabb& q, uint32_t layers, uint32_t everyLayer,
                                                    bool triggersOnly, Visit&& visit) {
  // A layer holding none of the asked-for layers is passed over: a query for the track never
  // reads the moving bodies, nor one for bodies the track; nor does a solid body looking for
  // triggers read the other bodies. The moving entries outside the grid go with their layer.
  const bool moving = ((_movingLayers & layers) | everyLayer) != 0 && (_movingTriggers || !triggersOnly);
  if (moving && _movingDirty) [[unlikely]] RebuildMoving();
  if (_loose) [[unlikely]] {
    auto side = [&](const std::vector<Filed>& list) {
      for (const Filed& e : list) {
        if (((e.layers & layers) | everyLayer) != 0 && e.box.Overlaps(q)) visit(e.slot);
      }
    };
    side(_settled.large);
    if (moving) {
      side(_moving.large);
      side(_strays);
    }
  }
  const Frame& g = _frame;
  if (g.width == 0) return;
  const bool settled = ((_settled.layers & layers) | everyLayer) != 0 && (_settled.triggers || !triggersOnly);
  if (!settled && !moving) return;
  // First and last column, first and last row. A query wholly outside the grid clamps onto
  // its edge cells; the box tests reject those.
  // One by one rather than four to a register: each is ready a few cycles sooner, and the
  // rest of the query waits on them.
  int32_t cells[4];
  cells[0] = g.Clamped(q.min.x, g.originX, g.lastColumn);
  cells[1] = g.Clamped(q.max.x, g.originX, g.lastColumn);
  cells[2] = g.Clamped(q.min.z, g.originZ, g.lastRow);
  cells[3] = g.Clamped(q.max.z, g.originZ, g.lastRow);
  const Probe probe(q, layers, everyLayer);
  if (settled) QueryLayer(_settled, cells, probe, visit);
  if (moving) QueryLayer(_moving, cells, probe, visit);
}

}  // namespace engine::detail
