/*
 * Keeps the registry of actors by layer and the sorted snapshot that a check reads. Adding or
 * removing an actor replaces its layer's list with a changed copy, so lists held by a running
 * check keep their entries. BeginCheck takes hold of the current lists, refreshes their boxes and
 * sorts them by near face; View then hands out raw pointers into that snapshot, valid until
 * EndCheck lets it go.
 */
#include "game/modules/InteractionActorHelper.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace KelvorCore::GenericSystems {

// Recursive, so a thread that already holds the lock can call back into the registry without
// blocking itself.
std::recursive_mutex& InteractionActorHelper::ActorLock() {
  static std::recursive_mutex lock;
  return lock;
}

InteractionActorHelper::Map& InteractionActorHelper::Dict() {
  static Map dict;
  return dict;
}

void InteractionActorHelper::AddInteractionActor(IInteractionActor& actor) {
  std::lock_guard lock(ActorLock());
  // A new layer starts as a null list. The early return below needs an existing list, so no null
  // stays behind for the code that dereferences these entries unchecked.
  std::shared_ptr<const LayerActors>& list = Dict()[actor.InteractionLayer()];
  const int32_t id = actor.InstanceID();
  if (list && std::any_of(list->begin(), list->end(), [&](const Entry& e) { return e.id == id; })) return;
  auto updated = list ? std::make_shared<LayerActors>(*list) : std::make_shared<LayerActors>();
  Entry entry;
  entry.box = actor.GetActorBound();
  entry.id = id;
  entry.actor = &actor;
  // An actor that is not an engine Object gets an empty Ref, and ReadBoxes then leaves its box as
  // read at registration.
  entry.alive = engine::Ref<engine::Object>(dynamic_cast<engine::Object*>(&actor));
  updated->push_back(entry);
  list = std::move(updated);
}

void InteractionActorHelper::RemoveInteractionActor(IInteractionActor& actor) {
  std::lock_guard lock(ActorLock());
  const auto it = Dict().find(actor.InteractionLayer());
  if (it == Dict().end()) return;
  const int32_t id = actor.InstanceID();
  const LayerActors& current = *it->second;
  if (std::none_of(current.begin(), current.end(), [&](const Entry& e) { return e.id == id; })) return;
  auto updated = std::make_shared<LayerActors>(current);
  std::erase_if(*updated, [&](const Entry& e) { return e.id == id; });
  // Layers without actors are dropped, so LayerCount counts only those in use.
  if (updated->empty()) {
    Dict().erase(it);
  } else {
    it->second = std::move(updated);
  }
}

std::vector<InteractionActorHelper::LayerSnapshot>& InteractionActorHelper::Snapshot() {
  static std::vector<LayerSnapshot> snapshot;
  return snapshot;
}

void InteractionActorHelper::ReadBoxes(const LayerActors& actors) {
  for (const Entry& entry : actors) {
    // The Ref is tested first because entry.actor is a plain pointer that may outlive its actor in
    // a list.
    if (entry.alive) entry.box = entry.actor->GetActorBound();
  }
}

void InteractionActorHelper::SortByNearFace(LayerSnapshot& slot) {
  const LayerActors& actors = *slot.actors;
  const size_t n = actors.size();
  // NaN sorts last, so the order stays a strict weak one whatever the boxes hold.
  const auto key = [&](uint32_t index) {
    const engine::Bounds& box = actors[index].box;
    // The near face: a box centred at z = 10 with extent 2 sorts at 8.
    const float z = box.center.z - box.extents.z;
    return std::isnan(z) ? std::numeric_limits<float>::infinity() : z;
  };
  slot.maxExtentZ = 0.0f;
  // A box reaches at most twice this value beyond its near face, which bounds how far back in the
  // order an overlap can start.
  for (const Entry& entry : actors) slot.maxExtentZ = std::max(slot.maxExtentZ, entry.box.extents.z);
  // A changed count means the old indices no longer cover the list, so the order is rebuilt. With
  // an equal count it still holds each index once, even if actors were swapped, and only needs
  // sorting.
  if (slot.order.size() != n) {
    slot.order.resize(n);
    for (size_t i = 0; i < n; ++i) slot.order[i] = static_cast<uint32_t>(i);
    std::sort(slot.order.begin(), slot.order.end(), [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
  } else {
    // The last check's order, nearly right: insertion sort.
    for (size_t i = 1; i < n; ++i) {
      const uint32_t moving = slot.order[i];
      const float k = key(moving);
      size_t j = i;
      // Near faces 5, 2, 9 turn the order 0, 1, 2 into 1, 0, 2. The strict comparison leaves equal
      // keys in place.
      for (; j > 0 && key(slot.order[j - 1]) > k; --j) slot.order[j] = slot.order[j - 1];
      slot.order[j] = moving;
    }
  }
  slot.sortedMinZ.resize(n);
  for (size_t i = 0; i < n; ++i) slot.sortedMinZ[i] = key(slot.order[i]);
}

bool InteractionActorHelper::BeginCheck() {
  std::lock_guard lock(ActorLock());
  // One check at a time: a nested call would overwrite the snapshot in use. EndCheck clears it for
  // any caller, so one that got false must not call it.
  if (_checking) return false;
  // Slots are reused from check to check, names assigned into their old storage: no allocation
  // once the number of layers has settled.
  std::vector<LayerSnapshot>& snapshot = Snapshot();
  if (snapshot.size() < Dict().size()) snapshot.resize(Dict().size());
  _snapshotSize = 0;
  for (const auto& [name, actors] : Dict()) {
    LayerSnapshot& slot = snapshot[_snapshotSize++];
    // A new layer can shift the others to different slots; clearing the order forces a full sort
    // instead of starting from another layer's.
    if (slot.name != name) {
      slot.name = name;
      slot.order.clear();
    }
    slot.actors = actors;
    ReadBoxes(*actors);
    SortByNearFace(slot);
  }
  _checking = true;
  return true;
}

InteractionActorHelper::LayerView InteractionActorHelper::View(const std::string& layer) {
  std::lock_guard lock(ActorLock());
  LayerView view;
  if (!_checking) return view;
  for (size_t i = 0; i < _snapshotSize; ++i) {
    const LayerSnapshot& slot = Snapshot()[i];
    if (slot.name != layer) continue;
    view.actors = slot.actors.get();
    view.order = slot.order.data();
    view.sortedMinZ = slot.sortedMinZ.data();
    view.maxExtentZ = slot.maxExtentZ;
    view.count = slot.order.size();
    break;
  }
  return view;
}

void InteractionActorHelper::EndCheck() {
  std::lock_guard lock(ActorLock());
  _checking = false;
  // Lists replaced during the check are freed now rather than at the next one.
  for (size_t i = 0; i < _snapshotSize; ++i) Snapshot()[i].actors.reset();
  _snapshotSize = 0;
}

std::shared_ptr<const InteractionActorHelper::LayerActors> InteractionActorHelper::Layer(const std::string& name) {
  // During a check this answers from the snapshot, so actors added or removed since BeginCheck do
  // not show.
  if (_checking) {
    for (size_t i = 0; i < _snapshotSize; ++i) {
      if (Snapshot()[i].name == name) return Snapshot()[i].actors;
    }
    return nullptr;
  }
  const auto it = Dict().find(name);
  return it == Dict().end() ? nullptr : it->second;
}

// Looks at the live registry even during a check, so an actor removed midway is already gone here
// while the snapshot still lists it.
bool InteractionActorHelper::Contains(const std::string& layer, int32_t id) {
  std::lock_guard lock(ActorLock());
  const auto it = Dict().find(layer);
  return it != Dict().end() &&
         std::any_of(it->second->begin(), it->second->end(), [&](const Entry& e) { return e.id == id; });
}

size_t InteractionActorHelper::ActorCount(const std::string& layer) {
  std::lock_guard lock(ActorLock());
  const auto it = Dict().find(layer);
  return it == Dict().end() ? 0 : it->second->size();
}

size_t InteractionActorHelper::LayerCount() {
  std::lock_guard lock(ActorLock());
  return Dict().size();
}

void InteractionActorHelper::Clear() {
  std::lock_guard lock(ActorLock());
  // Leaves a running check's snapshot alone; its lists live on until EndCheck.
  Dict().clear();
}

}  // namespace KelvorCore::GenericSystems
