/*
 * Keeps collider boxes in a flat x/z grid so that a search need only look at nearby cells. Entries
 * are split into two layers over one shared frame: a settled layer that is rebuilt rarely and a
 * moving layer that is rebuilt whole. Add() files a box as moving; a later change takes a settled
 * entry over to the moving list and raises _movingDirty, until RebuildMoving() files the moving
 * boxes again. Tick() advances the clock and decides when RebuildSettled() sorts all members
 * afresh and plans a new frame. Cell numbers depend on _frame, so changing it means rebuilding
 * both layers.
 */
#include "engine/physics/detail/Broadphase.h"

#include <cmath>
#include <limits>

namespace engine::detail {
namespace {

// A box over more cells than this goes to the layer's large list instead of being copied into each
// cell: 8 by 8 cells still fits the grid, 9 by 8 does not.
constexpr int64_t kMaxCellsPerEntry = 64;
// At least this many cells, or this many per collider, before cells are made coarser.
constexpr int64_t kMinCells = 4096;
constexpr int64_t kCellsPerCollider = 4;
// A collider that has been still this many steps may join the settled layer.
constexpr int64_t kSettleSteps = 50;
// The settled layer is rebuilt when this share of it has changed, or after this many steps with
// any change at all, so it never drifts far from the scene.
constexpr size_t kRebuildDivisor = 4;
constexpr size_t kRebuildMinimum = 64;
constexpr int64_t kRebuildPeriod = 250;
// More moving boxes than this outside the grid lay the grid out again.
constexpr size_t kMaxStrays = 16;
// A quarter of the minimum leaves room for _clock - lastMoved without overflow, and the huge
// difference makes a newly added box count as settled at once.
constexpr int64_t kNeverMoved = std::numeric_limits<int64_t>::min() / 4;
// A blanked entry compares false with everything.
constexpr float kNoPlace = std::numeric_limits<float>::quiet_NaN();
constexpr float kFar = 1.0e9f;  // far outside any level; keeps cell indices in range

float ClampCoordinate(float v) { return v > -kFar ? (v < kFar ? v : kFar) : -kFar; }  // also NaN

// The clamp is applied to the cell number, not the coordinate, because casting a float beyond the
// int32 range is undefined; 1e9 fits.
int32_t FloorCell(float v, float inverse) {
  return static_cast<int32_t>(std::floor(ClampCoordinate(v * inverse)));
}

}  // namespace

// Maxima are stored negated so that each side of an overlap test can be the same less-or-equal
// comparison: max.x >= q becomes negMaxX <= -q.
void Broadphase::Quad::Set(uint32_t lane, const Aabb& box, uint32_t slotIndex, uint32_t layerBits) {
  minX[lane] = box.min.x;
  minZ[lane] = box.min.z;
  negMaxX[lane] = -box.max.x;
  negMaxZ[lane] = -box.max.z;
  layers[lane] = layerBits;
  minY[lane] = box.min.y;
  negMaxY[lane] = -box.max.y;
  slot[lane] = slotIndex;
}

void Broadphase::Quad::Blank(uint32_t lane) {
  minX[lane] = minZ[lane] = negMaxX[lane] = negMaxZ[lane] = minY[lane] = negMaxY[lane] = kNoPlace;
  layers[lane] = 0;
}

// Once the cell ranges are known, one pass counts the entries of each cell and another writes
// them, so all cells share one array. Cell c owns the quads from start[c] up to but not including
// start[c + 1]. Only the rows from the lowest to the highest used one are stored.
void Broadphase::Layer::Build(const Frame& frame, const std::vector<Entry>& items, std::vector<int32_t>& ranges,
                              std::vector<uint32_t>& cursor) {
  quads.clear();
  large.clear();
  rowLo = 0;
  rowHi = -1;
  layers = 0;
  triggers = false;
  if (frame.cells() == 0) {
    start.assign(1, 0);
    for (const Entry& e : items) large.push_back({e.box, e.slot, e.layers});
    return;
  }
  // Each item's cells once: x0, z0, x1, z1 in a row of the scratch list, or x0 = -1 if large.
  ranges.resize(items.size() * 4);
  int32_t lo = frame.height;
  int32_t hi = -1;
  for (size_t i = 0; i < items.size(); ++i) {
    const Aabb& b = items[i].box;
    int32_t* r = &ranges[i * 4];
    r[0] = frame.Clamped(b.min.x, frame.originX, frame.lastColumn);
    r[1] = frame.Clamped(b.min.z, frame.originZ, frame.lastRow);
    r[2] = frame.Clamped(b.max.x, frame.originX, frame.lastColumn);
    r[3] = frame.Clamped(b.max.z, frame.originZ, frame.lastRow);
    if (static_cast<int64_t>(r[2] - r[0] + 1) * (r[3] - r[1] + 1) > kMaxCellsPerEntry) {
      large.push_back({items[i].box, items[i].slot, items[i].layers});
      r[0] = -1;
      continue;
    }
    lo = std::min(lo, r[1]);
    hi = std::max(hi, r[3]);
    layers |= items[i].layers;
    triggers = triggers || items[i].trigger;
  }
  if (hi < lo) {
    start.assign(1, 0);
    return;
  }
  rowLo = lo;
  rowHi = hi;
  const size_t width = static_cast<size_t>(frame.width);
  const size_t cells = static_cast<size_t>(hi - lo + 1) * width;
  start.assign(cells + 1, 0);
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t* r = &ranges[i * 4];
    if (r[0] < 0) continue;
    for (int32_t z = r[1]; z <= r[3]; ++z) {
      // The + 1 counts cell c in start[c + 1], which lets the running sum below turn counts into
      // offsets in place. Five entries need (5 + 3) / 4 = 2 quads, leaving three lanes blank.
      uint32_t* row = &start[static_cast<size_t>(z - lo) * width + 1];
      for (int32_t x = r[0]; x <= r[2]; ++x) ++row[x];
    }
  }
  // Counts become whole quads, then the first quad of each cell.
  for (size_t c = 0; c < cells; ++c) start[c + 1] = start[c] + (start[c + 1] + 3) / 4;
  Quad blank;
  for (uint32_t k = 0; k < 4; ++k) blank.Blank(k);
  // Blank() does not write slot, so padding lanes are given 0. A later Layer::Blank() for slot 0
  // may match them, which only blanks them again.
  blank.slot[0] = blank.slot[1] = blank.slot[2] = blank.slot[3] = 0;
  quads.assign(start[cells], blank);
  cursor.resize(cells);
  // The cursor counts lanes, not quads: a cell starting at quad 3 begins at 12, and its fifth
  // entry, at 16, lands in quad 4, lane 0.
  for (size_t c = 0; c < cells; ++c) cursor[c] = start[c] * 4;
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t* r = &ranges[i * 4];
    if (r[0] < 0) continue;
    for (int32_t z = r[1]; z <= r[3]; ++z) {
      uint32_t* row = &cursor[static_cast<size_t>(z - lo) * width];
      for (int32_t x = r[0]; x <= r[2]; ++x) {
        const uint32_t at = row[x]++;
        quads[at / 4].Set(at % 4, items[i].box, items[i].slot, items[i].layers);
      }
    }
  }
}

// The box must be the one the layer was built with, under the same frame, or the cells visited are
// not those holding the entry. Lanes are blanked in place, so start and the other gridded entries
// keep their positions.
void Broadphase::Layer::Blank(const Frame& frame, uint32_t slot, const Aabb& box) {
  for (size_t i = 0; i < large.size(); ++i) {
    if (large[i].slot == slot) {
      large.erase(large.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  if (frame.width == 0) return;
  const int32_t cx0 = frame.Clamped(box.min.x, frame.originX, frame.lastColumn);
  const int32_t cz0 = frame.Clamped(box.min.z, frame.originZ, frame.lastRow);
  const int32_t cx1 = frame.Clamped(box.max.x, frame.originX, frame.lastColumn);
  const int32_t cz1 = frame.Clamped(box.max.z, frame.originZ, frame.lastRow);
  for (int32_t z = std::max(cz0, rowLo); z <= std::min(cz1, rowHi); ++z) {
    for (int32_t x = cx0; x <= cx1; ++x) {
      const size_t c = static_cast<size_t>(z - rowLo) * static_cast<size_t>(frame.width) + static_cast<size_t>(x);
      for (uint32_t i = start[c]; i < start[c + 1]; ++i) {
        for (uint32_t k = 0; k < 4; ++k) {
          if (quads[i].slot[k] == slot) quads[i].Blank(k);
        }
      }
    }
  }
}

Broadphase::Broadphase(float cellSize) { Reset(cellSize); }

// Forgets every member, so colliders must be added again afterwards. _clock keeps running.
void Broadphase::Reset(float cellSize) {
  _cellSize = cellSize > 0.01f ? cellSize : 0.01f;
  _frame = Frame{};
  _members.clear();
  _movingSlots.clear();
  _items.clear();
  _strays.clear();
  _settled.Build(_frame, _items, _ranges, _cursor);
  _moving.Build(_frame, _items, _ranges, _cursor);
  _settledCount = 0;
  _unlayered = 0;
  _blanked = 0;
  _lastSettledBuild = _clock;
  _movingLayers = 0;
  _movingTriggers = false;
  _movingDirty = false;
  _relayout = false;
  _loose = false;
}

// Lays the cells over `area` with a margin, so that boxes moving about inside the scene stay on
// the grid; coarser cells when the area is too large for the cell count allowed.
void Broadphase::Plan(const Aabb& area, size_t count) {
  Frame f;
  const float marginX = std::max(2.0f * _cellSize, 0.25f * (area.max.x - area.min.x));
  const float marginZ = std::max(2.0f * _cellSize, 0.25f * (area.max.z - area.min.z));
  const float minX = ClampCoordinate(area.min.x - marginX);
  const float minZ = ClampCoordinate(area.min.z - marginZ);
  const float maxX = ClampCoordinate(area.max.x + marginX);
  const float maxZ = ClampCoordinate(area.max.z + marginZ);
  // 500 colliders allow max(4096, 2000) = 4096 cells; 90 by 90 is too many, so the cell edge
  // doubles once, giving about 45 by 45. The product is taken in 64 bits because each side can
  // reach about two billion.
  const int64_t cap = std::max(kMinCells, kCellsPerCollider * static_cast<int64_t>(count));
  f.cell = _cellSize;
  int64_t w = 0;
  int64_t h = 0;
  for (;;) {
    f.inverse = 1.0f / f.cell;
    f.x0 = FloorCell(minX, f.inverse);
    f.z0 = FloorCell(minZ, f.inverse);
    w = static_cast<int64_t>(FloorCell(maxX, f.inverse)) - f.x0 + 1;
    h = static_cast<int64_t>(FloorCell(maxZ, f.inverse)) - f.z0 + 1;
    if (w * h <= cap) break;
    f.cell *= 2.0f;
  }
  f.width = static_cast<int32_t>(w);
  f.height = static_cast<int32_t>(h);
  f.originX = static_cast<float>(f.x0) * f.cell;
  f.originZ = static_cast<float>(f.z0) * f.cell;
  f.lastColumn = static_cast<float>(f.width - 1);
  f.lastRow = static_cast<float>(f.height - 1);
  _frame = f;
}

// A box last moved at step 100 counts as settled from step 150 on.
bool Broadphase::Settled(const Member& m) const { return _clock - m.lastMoved >= kSettleSteps; }

void Broadphase::JoinMoving(uint32_t slot) {
  Member& m = _members[slot];
  m.movingIndex = static_cast<uint32_t>(_movingSlots.size());
  _movingSlots.push_back(slot);
  _movingLayers |= m.layers;
  _movingTriggers = _movingTriggers || m.trigger;
}

// The summary shrinks only here, when it is worked out again from the moving entries.
void Broadphase::SummariseMoving() {
  _movingLayers = 0;
  _movingTriggers = false;
  for (const uint32_t slot : _movingSlots) {
    _movingLayers |= _members[slot].layers;
    _movingTriggers = _movingTriggers || _members[slot].trigger;
  }
}

// The last slot takes the freed place and its movingIndex follows, so removal costs the same at
// any list length. If the slot is itself the last one, the two writes change nothing.
void Broadphase::LeaveMoving(uint32_t slot) {
  const uint32_t index = _members[slot].movingIndex;
  const uint32_t last = _movingSlots.back();
  _movingSlots[index] = last;
  _members[last].movingIndex = index;
  _movingSlots.pop_back();
}

// The slot must not be in use: the record is overwritten, which would leave an old entry behind in
// the settled layer or the moving list.
void Broadphase::Add(uint32_t slot, const Aabb& box, uint32_t layers, bool trigger) {
  if (slot >= _members.size()) _members.resize(slot + 1);
  Member& m = _members[slot];
  m = Member{};
  m.tier = Tier::Moving;
  m.box = box;
  m.layers = layers;
  m.trigger = trigger;
  if (layers == 0) ++_unlayered;
  m.lastMoved = kNeverMoved;
  JoinMoving(slot);
  _movingDirty = true;
}

void Broadphase::Remove(uint32_t slot) {
  Member& m = _members[slot];
  if (m.tier != Tier::None && m.layers == 0) --_unlayered;
  if (m.tier == Tier::Settled) {
    _settled.Blank(_frame, slot, m.settledBox);
    ++_blanked;
    NoteLoose();
  } else if (m.tier == Tier::Moving) {
    LeaveMoving(slot);
    _movingDirty = true;
  }
  m.tier = Tier::None;
}

// A settled entry cannot be changed in place (its cells may change); it is blanked and the
// slot is filed with the moving ones until it settles again.
void Broadphase::Unsettle(uint32_t slot) {
  Member& m = _members[slot];
  if (m.tier != Tier::Settled) return;
  _settled.Blank(_frame, slot, m.settledBox);
  ++_blanked;
  NoteLoose();
  m.tier = Tier::Moving;
  JoinMoving(slot);
}

void Broadphase::Update(uint32_t slot, const Aabb& box) {
  Member& m = _members[slot];
  // Only box changes here; settledBox still names the cells that Unsettle() has to blank.
  m.box = box;
  m.lastMoved = _clock;
  Unsettle(slot);
  _movingDirty = true;
}

void Broadphase::SetTrigger(uint32_t slot, bool trigger) {
  Member& m = _members[slot];
  if (m.tier == Tier::None || m.trigger == trigger) return;
  m.trigger = trigger;
  Unsettle(slot);
  _movingTriggers = _movingTriggers || trigger;
  _movingDirty = true;
}

void Broadphase::SetLayers(uint32_t slot, uint32_t layers) {
  Member& m = _members[slot];
  if (m.tier == Tier::None || m.layers == layers) return;
  _unlayered = _unlayered + (layers == 0) - (m.layers == 0);
  m.layers = layers;
  Unsettle(slot);
  // JoinMoving() has already added the new layers if the entry was settled; this covers one that
  // was moving. lastMoved is untouched, so a still box may settle again at the next rebuild.
  _movingLayers |= layers;
  _movingDirty = true;
}

void Broadphase::Tick() {
  ++_clock;
  size_t ready = 0;
  for (const uint32_t slot : _movingSlots) {
    const Member& m = _members[slot];
    if (Settled(m)) ++ready;
  }
  const size_t changes = ready + _blanked;
  // With 400 settled entries, 100 changes force a rebuild; with 100 entries it takes 64, not 25.
  // Fewer changes wait until 250 steps after the last build.
  if (_relayout || (changes > 0 && (changes >= std::max(kRebuildMinimum, _settledCount / kRebuildDivisor) ||
                                    _clock - _lastSettledBuild >= kRebuildPeriod))) {
    RebuildSettled();
  }
}

void Broadphase::RebuildSettled() {
  _items.clear();
  _movingSlots.clear();
  _movingLayers = 0;
  _movingTriggers = false;
  bool any = false;
  Aabb area{};
  for (uint32_t slot = 0; slot < _members.size(); ++slot) {
    Member& m = _members[slot];
    if (m.tier == Tier::None) continue;
    if (!any) {
      area = m.box;
      any = true;
    } else {
      area.min = Vector3::Min(area.min, m.box.min);
      area.max = Vector3::Max(area.max, m.box.max);
    }
    if (Settled(m)) {
      m.tier = Tier::Settled;
      m.settledBox = m.box;
      _items.push_back({m.box, slot, m.layers, m.trigger});
    } else {
      m.tier = Tier::Moving;
      JoinMoving(slot);
    }
  }
  if (any) {
    Plan(area, _items.size() + _movingSlots.size());
  } else {
    _frame = Frame{};
  }
  _settled.Build(_frame, _items, _ranges, _cursor);
  _settledCount = _items.size();
  _blanked = 0;
  _lastSettledBuild = _clock;
  _relayout = false;
  // The frame may have changed, and the moving layer's cells were laid out for the old one.
  _movingDirty = true;
  NoteLoose();
}

void Broadphase::RebuildMoving() {
  _items.clear();
  _strays.clear();
  if (_frame.width == 0 && !_movingSlots.empty()) {
    // Nothing has settled yet (a fresh or small scene): lay the grid over what moves.
    RebuildSettled();
    // RebuildSettled() filled _items with the settled entries and also renewed _movingSlots, so
    // the loop below sees only what is still moving.
    _items.clear();
  }
  for (const uint32_t slot : _movingSlots) {
    const Member& m = _members[slot];
    if (_frame.Holds(m.box)) {
      _items.push_back({m.box, slot, m.layers, m.trigger});
    } else {
      _strays.push_back({m.box, slot, m.layers});
    }
  }
  _moving.Build(_frame, _items, _ranges, _cursor);
  SummariseMoving();
  // The new layout waits for the next Tick(); until then these boxes stay in the stray list.
  if (_strays.size() > kMaxStrays) _relayout = true;
  _movingDirty = false;
  NoteLoose();
}

}  // namespace engine::detail
