#include "game/modules/InteractionDetector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/data/ComponentRegistry.h"
#include "game/modules/InteractionActorHelper.h"
#include "game/modules/InteractionDetectionHelper.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(InteractionDetector, "InteractionDetector", KV_BASE(KelvorBounds), KV_FIELD(detectionType),
             KV_FIELD(layerTypes), KV_FIELD(ignoreY), KV_FIELD(objectToBeSentToActor),
             KV_FIELD(interactionSomethingEnter), KV_FIELD(interactionSomethingStay),
             KV_FIELD(interactionSomethingExit))

void InteractionDetector::Awake() {
  // Room for the actors a box usually holds at once, so checks do not grow these lists.
  _insideList.reserve(16);
  _insideHints.reserve(16);
  _touched.reserve(16);
  UpdateLayerNames();
  _instanceID = gameObject().GetInstanceID();
  InteractionDetectionHelper::AddDetector(*this);
}

void InteractionDetector::OnEnable() { InteractionDetectionHelper::AddDetector(*this); }

void InteractionDetector::OnDisable() { InteractionDetectionHelper::RemoveDetector(*this); }

// A detector destroyed while its object is inactive never got OnDisable: it must not stay
// subscribed to the checks.
void InteractionDetector::OnDestroy() { InteractionDetectionHelper::RemoveDetector(*this); }

void InteractionDetector::UpdateLayerNames() {
  _layerNames.clear();
  for (LayerType layer : layerTypes) _layerNames.push_back(LayerTypeName(layer));
}

namespace {

// Boxes that touch count as overlapping. With `flat` the height is left out.
inline bool Overlaps(const engine::Bounds& own, const engine::Bounds& box, bool flat) {
  return std::fabs(box.center.x - own.center.x) <= box.extents.x + own.extents.x &&
         (flat || std::fabs(box.center.y - own.center.y) <= box.extents.y + own.extents.y) &&
         std::fabs(box.center.z - own.center.z) <= box.extents.z + own.extents.z;
}

}  // namespace

void InteractionDetector::CheckInteraction(engine::Object* /*sender*/, const Scripts::EventArgs& /*arguments*/) {
  // A detector asked directly, outside the manager's check, brackets its own.
  const InteractionActorHelper::CheckScope check;
  std::lock_guard lock(InteractionActorHelper::ActorLock());
  // The detector's own box is read once per check; only actors move under it.
  const engine::Bounds own = CorrectBounds();
  const bool flat = ignoreY;
  for (const std::string& layer : _layerNames) {
    const InteractionActorHelper::LayerView view = InteractionActorHelper::View(layer);
    if (view.count == 0) continue;
    const InteractionActorHelper::LayerActors& actors = *view.actors;
    // The actors in reach: those whose near face lies between this box's near face less the
    // deepest actor box and its far face (with a little slack for rounding; the exact test
    // follows). The rest cannot overlap and need no test.
    const float nearFace = own.center.z - own.extents.z;
    const float farFace = own.center.z + own.extents.z;
    const float slack = 1e-4f * (std::fabs(own.center.z) + own.extents.z + 2.0f * view.maxExtentZ + 1.0f);
    const float* first = std::lower_bound(view.sortedMinZ, view.sortedMinZ + view.count,
                                          nearFace - 2.0f * view.maxExtentZ - slack);
    const float* last = std::upper_bound(first, view.sortedMinZ + view.count, farFace + slack);
    _touched.clear();
    for (const float* at = first; at != last; ++at) {
      const uint32_t index = view.order[at - view.sortedMinZ];
      if (Overlaps(own, actors[index].box, flat)) _touched.push_back(index);
    }
    // Actors of this layer inside the box since an earlier check, wherever they are now.
    for (InsideHint& hint : _insideHints) {
      if (hint.layer != layer) continue;
      if (hint.index >= view.count || actors[hint.index].id != hint.id) {
        const auto found = std::find_if(actors.begin(), actors.end(),
                                        [&](const InteractionActorHelper::Entry& e) { return e.id == hint.id; });
        if (found == actors.end()) continue;
        hint.index = static_cast<uint32_t>(found - actors.begin());
      }
      _touched.push_back(hint.index);
    }
    // Notified in registration order, each once.
    std::sort(_touched.begin(), _touched.end());
    _touched.erase(std::unique(_touched.begin(), _touched.end()), _touched.end());
    for (uint32_t index : _touched) {
      const InteractionActorHelper::Entry& entry = actors[index];
      engine::Bounds actorBox = entry.box;
      if (flat) actorBox.center.y = own.center.y;
      _walkIndex = index;
      Test(entry, actorBox, Overlaps(own, entry.box, flat));
    }
    _walkIndex = kNoIndex;
  }
}

void InteractionDetector::SetActorBound(IInteractionActor& actor) {
  _actorBound = actor.GetActorBound();
  if (ignoreY) _actorBound.center.y = CorrectBounds().center.y;
}

void InteractionDetector::Test(const InteractionActorHelper::Entry& entry, const engine::Bounds& actorBox,
                               bool overlap) {
  _actorBound = actorBox;
  // Looked up again: an earlier notification of this walk may have changed the list.
  const bool inside = std::find(_insideList.begin(), _insideList.end(), entry.id) != _insideList.end();
  if (!overlap && !inside) return;
  // Only an actor about to be told anything needs to be alive: a callback may have destroyed it.
  if (!entry.alive) return;
  IInteractionActor& actor = *entry.actor;
  if (overlap && !inside) {
    Enter(actor);
  } else if (overlap) {
    Stay(actor);
  } else {
    Exit(actor);
  }
}

void InteractionDetector::Enter(IInteractionActor& actor) {
  actor.OnInteractionEnter(detectionType, objectToBeSentToActor.get());
  _insideList.push_back(actor.InstanceID());
  _insideHints.push_back(InsideHint{actor.InstanceID(), actor.InteractionLayer(), _walkIndex});

  interactionSomethingEnter.Invoke();
}

void InteractionDetector::Stay(IInteractionActor& actor) {
  actor.OnInteractionStay(detectionType, objectToBeSentToActor.get());
  interactionSomethingStay.Invoke();
}

void InteractionDetector::Exit(IInteractionActor& actor) {
  actor.OnInteractionExit(detectionType, objectToBeSentToActor.get());
  const int32_t id = actor.InstanceID();
  std::erase(_insideList, id);
  std::erase_if(_insideHints, [id](const InsideHint& hint) { return hint.id == id; });

  interactionSomethingExit.Invoke();
}

}  // namespace KelvorCore::GenericSystems
