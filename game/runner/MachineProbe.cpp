/*
 * Finds the dough under a nozzle by a sphere cast, and checks the probe list in the data that such
 * a look starts from.
 */
#include "game/runner/MachineProbe.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/data/FieldContext.h"
#include "engine/data/Json.h"
#include "engine/physics/Physics.h"
#include "game/runner/DoughTarget.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

DoughTarget* MachineProbe::Look(const engine::Transform* root, engine::LayerMask layers) {
  if (root == nullptr) return nullptr;
  const auto hit = engine::Physics::SphereCast(root->position(), kRadius, engine::Vector3{0, -1, 0}, kDistance, layers);
  // Only the first collider hit counts: another object on these layers above the dough blocks the
  // look and gives nullptr.
  if (!hit || hit->collider == nullptr) return nullptr;
  return TrackContact::Find<DoughTarget>(*hit->collider);
}

void MachineProbe::CheckProbes(const engine::JsonValue& fields, engine::ReadContext& context, bool declaration,
                               const char* what) {
  const engine::JsonValue* probes = fields.Find("rayRootsList");
  const std::string message = std::string(what) + " needs at least one probe in rayRootsList";
  // A missing key is an error only in a declaration, while an explicit null or empty array is an
  // error either way.
  if (probes == nullptr) {
    if (declaration) context.Error(message);
  } else if (probes->isNull() || (probes->isArray() && probes->size() == 0)) {
    engine::ReadContext::Scope scope(context, "rayRootsList");
    context.Error(message);
  }
}

}  // namespace Game::Scripts::InGame
