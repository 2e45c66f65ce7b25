#pragma once
// The registered interaction actors, by layer name and then by actor id. Registration replaces a
// layer's list as a whole (copy on write), and a check of all detectors (BeginCheck .. EndCheck)
// walks the lists as they stood when it began: an actor callback that registers or unregisters
// actors changes what the next check sees, never the check in progress. Walking allocates
// nothing. Guarded by ActorLock, which the same thread may take again (a callback may register
// while a walk holds it).
//
// BeginCheck also reads every actor's box once for the whole check, so 50 detectors cost one
// box read per actor, not 50; an actor that a callback moves during a check is seen where it
// stood when the check began. Outside a check each walk reads the lists and boxes afresh.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "game/modules/IInteractionActor.h"

namespace KelvorCore::GenericSystems {

class InteractionActorHelper {
 public:
  InteractionActorHelper() = delete;

  struct Entry {
    // The actor's world box, as read when the check began (or by this walk outside a check).
    mutable engine::Bounds box;
    int32_t id = 0;
    IInteractionActor* actor = nullptr;
    // The actor's engine object, so that one destroyed during a walk is not called.
    engine::Ref<engine::Object> alive;
  };
  using LayerActors = std::vector<Entry>;

  static std::recursive_mutex& ActorLock();

  // Adds the actor under its layer and id (the layer's map is made when missing); an id that is
  // already there is left as it is.
  static void AddInteractionActor(IInteractionActor& actor);
  // Removes the actor's id from its layer, and the layer when it has become empty.
  static void RemoveInteractionActor(IInteractionActor& actor);

  // For each layer name in order that has actors, for each of its actors in registration order:
  // action(entry), where entry.box holds the actor's world box. `action` is called, not stored;
  // it checks entry.alive before it calls the actor.
  template <class Action>
  static void CheckForLayers(const std::vector<std::string>& layers, Action&& action) {
    std::lock_guard lock(ActorLock());
    for (const std::string& layer : layers) {
      // Keeps this walk's list alive even if a callback replaces the layer's list.
      const std::shared_ptr<const LayerActors> actors = Layer(layer);
      if (!actors) continue;
      if (!_checking) ReadBoxes(*actors);
      for (const Entry& entry : *actors) action(entry);
    }
  }

  // Brackets one check of every detector (see above). Not nested: a BeginCheck inside a check
  // does nothing and returns false, and only a bracket that began returns true and must end.
  static bool BeginCheck();
  static void EndCheck();
  static bool Checking() { return _checking; }
  // BeginCheck for the life of the scope, EndCheck at its end if it began one.
  class CheckScope {
   public:
    CheckScope() : _began(BeginCheck()) {}
    ~CheckScope() {
      if (_began) EndCheck();
    }
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

   private:
    bool _began;
  };

  // A layer's actors during a check: their entries in registration order, and their indices
  // sorted by the near (minimum z) face of their boxes, for detectors that look up only the
  // actors in reach instead of walking all. Valid until EndCheck.
  struct LayerView {
    const LayerActors* actors = nullptr;
    const uint32_t* order = nullptr;   // entry indices by ascending minimum z
    const float* sortedMinZ = nullptr;  // the minimum z of order[i]
    float maxExtentZ = 0.0f;           // the largest half-depth of the layer's boxes
    size_t count = 0;
  };
  // The view of a layer in the check in progress; empty (count 0) for a layer without actors.
  static LayerView View(const std::string& layer);

  // Look-ups for tests and tools.
  static bool Contains(const std::string& layer, int32_t id);
  static size_t ActorCount(const std::string& layer);
  static size_t LayerCount();
  // Forgets every actor (tests).
  static void Clear();

 private:
  using Map = std::unordered_map<std::string, std::shared_ptr<const LayerActors>>;
  struct LayerSnapshot {
    std::string name;
    std::shared_ptr<const LayerActors> actors;
    // Kept from check to check: actors move little between checks, so re-sorting the last
    // order is close to linear.
    std::vector<uint32_t> order;
    std::vector<float> sortedMinZ;
    float maxExtentZ = 0.0f;
  };
  static Map& Dict();
  // The layer's list: from the check's snapshot during a check, else the current one.
  static std::shared_ptr<const LayerActors> Layer(const std::string& name);
  static void ReadBoxes(const LayerActors& actors);
  static void SortByNearFace(LayerSnapshot& slot);
  static std::vector<LayerSnapshot>& Snapshot();
  static inline bool _checking = false;
  static inline size_t _snapshotSize = 0;
};

}  // namespace KelvorCore::GenericSystems
