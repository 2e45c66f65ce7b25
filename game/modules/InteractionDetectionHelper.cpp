/*
 * Keeps the detectors in two places that change together: a map by instance id, which decides who
 * counts as registered, and an event, which delivers the checks. FireOnCheckInteraction opens one
 * actor check and raises the event inside it, so the detectors work from the same actor lists and
 * boxes.
 */
#include "game/modules/InteractionDetectionHelper.h"

#include "game/modules/InteractionActorHelper.h"

namespace KelvorCore::GenericSystems {

std::unordered_map<int32_t, InteractionDetectionHelper::Registration>& InteractionDetectionHelper::InteractionDetectorDict() {
  // Made on first use, so a caller during static initialisation finds it constructed.
  static std::unordered_map<int32_t, Registration> dict;
  return dict;
}

InteractionDetectionHelper::CheckEvent& InteractionDetectionHelper::OnCheckInteraction() {
  static CheckEvent event;
  return event;
}

void InteractionDetectionHelper::AddDetector(IInteractionDetector& detector) {
  const int32_t id = detector.InstanceID();
  if (InteractionDetectorDict().contains(id)) return;
  // The handler holds a bare pointer: the detector must be removed before it is destroyed.
  IInteractionDetector* target = &detector;
  const engine::Subscription subscription = OnCheckInteraction().Subscribe(
      [target](engine::Object* sender, const Scripts::EventArgs& args) { target->CheckInteraction(sender, args); });
  InteractionDetectorDict().emplace(id, Registration{target, subscription});
}

void InteractionDetectionHelper::RemoveDetector(IInteractionDetector& detector) {
  const auto it = InteractionDetectorDict().find(detector.InstanceID());
  if (it == InteractionDetectorDict().end()) return;
  // Unsubscribed before the erase, which destroys the entry holding the subscription.
  OnCheckInteraction().Unsubscribe(it->second.subscription);
  InteractionDetectorDict().erase(it);
}

void InteractionDetectionHelper::FireOnCheckInteraction(engine::Object* /*manager*/) {
  // Checks are raised without a sender: a detector does not care which manager asked.
  const InteractionActorHelper::CheckScope check;
  // Each detector's own CheckScope finds this check already begun and leaves ending it to this
  // one.
  OnCheckInteraction().Raise(nullptr, Scripts::EventArgs::Empty);
}

bool InteractionDetectionHelper::Contains(int32_t id) { return InteractionDetectorDict().contains(id); }

size_t InteractionDetectionHelper::DetectorCount() { return InteractionDetectorDict().size(); }

void InteractionDetectionHelper::Clear() {
  for (const auto& [id, registration] : InteractionDetectorDict()) {
    OnCheckInteraction().Unsubscribe(registration.subscription);
  }
  InteractionDetectorDict().clear();
}

}  // namespace KelvorCore::GenericSystems
