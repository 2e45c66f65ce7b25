#include "engine/physics/detail/Broadphase.h"

#include <limits>

namespace engine::detail {
namespace {

constexpr int64_t kMaxCellsPerEntry = 64;
// The moving table is rebuilt every step, so it stays small; the settled one may be roomy.
constexpr int64_t kMovingCells = 64;
constexpr int64_t kSettledCells = 4096;
// A collider without a body that has been still this many steps may join the settled table.
constexpr int64_t kSettleSteps = 50;
// The settled table is rebuilt when this share of it has changed, or after this many steps with
// any change at all, so it never drifts far from the scene.
constexpr size_t kRebuildDivisor = 4;
constexpr size_t kRebuildMinimum = 64;
constexpr int64_t kRebuildPeriod = 250;
constexpr int64_t kNeverMoved = std::numeric_limits<int64_t>::min() / 4;

// A blanked entry compares false with everything.
constexpr float kNoPlace = std::numeric_limits<float>::quiet_NaN();

}  // namespace

Broadphase::Filed Broadphase::File(const Aabb& box, uint32_t slot) {
  return {{box.min.x, box.min.z, -box.max.x, -box.max.z}, box.min.y, box.max.y, slot};
}

void Broadphase::Table::Build(const std::vector<Entry>& items, float baseCell, int64_t minCells,
                              std::vector<uint32_t>& cursor) {
  entries.clear();
  large.clear();
  width = height = 0;
  if (items.empty()) {
    start.assign(1, 0);
    return;
  }
  Aabb area = items[0].box;
  for (const Entry& e : items) {
    area.min = Vector3::Min(area.min, e.box.min);
    area.max = Vector3::Max(area.max, e.box.max);
  }
  // Coarser cells when the boxes are spread far apart, so the table stays small.
  const int64_t cap = std::max<int64_t>(minCells, 4 * static_cast<int64_t>(items.size()));
  cell = baseCell;
  int64_t w = 0;
  int64_t h = 0;
  for (;;) {
    inverse = 1.0f / cell;
    x0 = Cell(area.min.x);
    z0 = Cell(area.min.z);
    w = static_cast<int64_t>(Cell(area.max.x)) - x0 + 1;
    h = static_cast<int64_t>(Cell(area.max.z)) - z0 + 1;
    if (w * h <= cap) break;
    cell *= 2.0f;
  }
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  originX = static_cast<float>(x0) * cell;
  originZ = static_cast<float>(z0) * cell;
  lastColumn = static_cast<float>(width - 1);
  lastRow = static_cast<float>(height - 1);
  const size_t cells = static_cast<size_t>(w * h);
  start.assign(cells + 1, 0);
  // Each item's cells once: x0, z0, x1, z1 in a row of the scratch list, or x0 = -1 if large.
  ranges.resize(items.size() * 4);
  for (size_t i = 0; i < items.size(); ++i) {
    const Aabb& b = items[i].box;
    int32_t* r = &ranges[i * 4];
    r[0] = Cell(b.min.x) - x0;
    r[1] = Cell(b.min.z) - z0;
    r[2] = Cell(b.max.x) - x0;
    r[3] = Cell(b.max.z) - z0;
    if (static_cast<int64_t>(r[2] - r[0] + 1) * (r[3] - r[1] + 1) > kMaxCellsPerEntry) {
      large.push_back(File(items[i].box, items[i].slot));
      r[0] = -1;
      continue;
    }
    for (int32_t z = r[1]; z <= r[3]; ++z) {
      uint32_t* row = &start[static_cast<size_t>(z) * static_cast<size_t>(width) + 1];
      for (int32_t x = r[0]; x <= r[2]; ++x) ++row[x];
    }
  }
  for (size_t c = 0; c < cells; ++c) start[c + 1] += start[c];
  entries.resize(start[cells]);
  cursor.assign(start.begin(), start.end() - 1);
  for (size_t i = 0; i < items.size(); ++i) {
    const int32_t* r = &ranges[i * 4];
    if (r[0] < 0) continue;
    for (int32_t z = r[1]; z <= r[3]; ++z) {
      uint32_t* row = &cursor[static_cast<size_t>(z) * static_cast<size_t>(width)];
      const Filed filed = File(items[i].box, items[i].slot);
      for (int32_t x = r[0]; x <= r[2]; ++x) entries[row[x]++] = filed;
    }
  }
}

void Broadphase::Table::Blank(uint32_t slot, const Aabb& box) {
  for (size_t i = 0; i < large.size(); ++i) {
    if (large[i].slot == slot) {
      large.erase(large.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
  if (width == 0) return;
  const int32_t cx0 = std::max(Cell(box.min.x) - x0, 0);
  const int32_t cz0 = std::max(Cell(box.min.z) - z0, 0);
  const int32_t cx1 = std::min(Cell(box.max.x) - x0, width - 1);
  const int32_t cz1 = std::min(Cell(box.max.z) - z0, height - 1);
  for (int32_t z = cz0; z <= cz1; ++z) {
    for (int32_t x = cx0; x <= cx1; ++x) {
      const size_t c = static_cast<size_t>(z) * static_cast<size_t>(width) + static_cast<size_t>(x);
      for (uint32_t i = start[c]; i < start[c + 1]; ++i) {
        if (entries[i].slot == slot) {
          for (float& k : entries[i].key) k = kNoPlace;
        }
      }
    }
  }
}

Broadphase::Broadphase(float cellSize) { Reset(cellSize); }

void Broadphase::Reset(float cellSize) {
  _cellSize = cellSize > 0.01f ? cellSize : 0.01f;
  _members.clear();
  _movingSlots.clear();
  _items.clear();
  _settled.Build(_items, _cellSize, kSettledCells, _scratch);
  _moving.Build(_items, _cellSize, kMovingCells, _scratch);
  _settledCount = 0;
  _blanked = 0;
  _lastSettledBuild = _clock;
  _movingDirty = false;
}

bool Broadphase::Settled(const Member& m) const { return _clock - m.lastMoved >= kSettleSteps; }

void Broadphase::JoinMoving(uint32_t slot) {
  _members[slot].movingIndex = static_cast<uint32_t>(_movingSlots.size());
  _movingSlots.push_back(slot);
}

void Broadphase::LeaveMoving(uint32_t slot) {
  const uint32_t index = _members[slot].movingIndex;
  const uint32_t last = _movingSlots.back();
  _movingSlots[index] = last;
  _members[last].movingIndex = index;
  _movingSlots.pop_back();
}

void Broadphase::Add(uint32_t slot, const Aabb& box, bool settles) {
  if (slot >= _members.size()) _members.resize(slot + 1);
  Member& m = _members[slot];
  m = Member{};
  m.tier = Tier::Moving;
  m.settles = settles;
  m.box = box;
  m.lastMoved = kNeverMoved;
  JoinMoving(slot);
  _movingDirty = true;
}

void Broadphase::Remove(uint32_t slot) {
  Member& m = _members[slot];
  if (m.tier == Tier::Settled) {
    _settled.Blank(slot, m.settledBox);
    ++_blanked;
  } else if (m.tier == Tier::Moving) {
    LeaveMoving(slot);
    _movingDirty = true;
  }
  m.tier = Tier::None;
}

void Broadphase::Update(uint32_t slot, const Aabb& box, bool settles) {
  Member& m = _members[slot];
  m.box = box;
  m.settles = settles;
  m.lastMoved = _clock;
  if (m.tier == Tier::Settled) {
    _settled.Blank(slot, m.settledBox);
    ++_blanked;
    m.tier = Tier::Moving;
    JoinMoving(slot);
  }
  _movingDirty = true;
}

void Broadphase::Tick() {
  ++_clock;
  size_t ready = 0;
  for (const uint32_t slot : _movingSlots) {
    const Member& m = _members[slot];
    if (m.settles && Settled(m)) ++ready;
  }
  const size_t changes = ready + _blanked;
  if (changes == 0) return;
  if (changes >= std::max(kRebuildMinimum, _settledCount / kRebuildDivisor) ||
      _clock - _lastSettledBuild >= kRebuildPeriod) {
    RebuildSettled();
  }
}

void Broadphase::RebuildSettled() {
  _items.clear();
  _movingSlots.clear();
  for (uint32_t slot = 0; slot < _members.size(); ++slot) {
    Member& m = _members[slot];
    if (m.tier == Tier::None) continue;
    if (m.settles && Settled(m)) {
      m.tier = Tier::Settled;
      m.settledBox = m.box;
      _items.push_back({m.box, slot});
    } else {
      m.tier = Tier::Moving;
      JoinMoving(slot);
    }
  }
  _settled.Build(_items, _cellSize, kSettledCells, _scratch);
  _settledCount = _items.size();
  _blanked = 0;
  _lastSettledBuild = _clock;
  _movingDirty = true;
}

void Broadphase::RebuildMoving() {
  _items.clear();
  for (const uint32_t slot : _movingSlots) _items.push_back({_members[slot].box, slot});
  _moving.Build(_items, _cellSize, kMovingCells, _scratch);
  _movingDirty = false;
}

}  // namespace engine::detail
