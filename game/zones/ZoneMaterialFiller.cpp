/*
 * Writes the collected share of a zone's cost into the material property named by fillAmountKey.
 * FindZone, run from the base class's Awake, decides once whether the renderer and index are
 * usable; later calls go through TargetMaterial and do nothing when it returns nullptr.
 */
#include "game/zones/ZoneMaterialFiller.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ZoneMaterialFiller, "ZoneMaterialFiller", KV_BASE(ZoneComponentBase), KV_FIELD(fillAmountKey),
             KV_FIELD(meshRenderer), KV_FIELD(materialIndex), KV_FIELD(useSmooth), KV_FIELD(smoothSpeed),
             KV_METHOD(ResetFillImage), KV_METHOD(UpdateFillImage), KV_METHOD(UpdateFillImageFixed), KV_METHOD(Fill))

void ZoneMaterialFiller::FindZone() {
  // The base version stores the zone that MyZone returns; without it Fill would always stop early.
  ZoneComponentBase::FindZone();
  // Decided at creation only, so a renderer first assigned or an index corrected afterwards has no
  // effect.
  _hasTarget = meshRenderer && materialIndex == 0;
  if (meshRenderer && materialIndex != 0) {
    engine::Log::Error("ZoneMaterialFiller: the renderer has one material; materialIndex " +
                           std::to_string(materialIndex) + " names none",
                       this);
  }
}

engine::render::Material* ZoneMaterialFiller::TargetMaterial() const {
  auto* renderer = meshRenderer.get();
  // The reference is tested again at each call because it can have become empty since creation.
  return _hasTarget && renderer != nullptr ? &renderer->material() : nullptr;
}

void ZoneMaterialFiller::ResetFillImage() {
  if (auto* material = TargetMaterial()) material->SetFloat(fillAmountKey, 0.0f);
}

void ZoneMaterialFiller::UpdateFillImage() { Fill(engine::Time::deltaTime()); }

void ZoneMaterialFiller::UpdateFillImageFixed() { Fill(engine::Time::fixedDeltaTime()); }

void ZoneMaterialFiller::Fill(float delta) {
  engine::render::Material* material = TargetMaterial();
  const BaseZone* zone = MyZone();
  if (material == nullptr || zone == nullptr) return;
  float t = engine::Mathf::InverseLerp(0.0f, static_cast<float>(zone->GetTargetCost()),
                                       static_cast<float>(zone->GetCurrentCost()));
  // Eases from the value now in the material: from 0.2 toward 0.6, with smoothSpeed 10 and a 0.02
  // s step, gives 0.28.
  if (useSmooth) t = engine::Mathf::Lerp(material->GetFloat(fillAmountKey), t, smoothSpeed * delta);
  material->SetFloat(fillAmountKey, t);
}

}  // namespace KelvorCore::GenericSystems
