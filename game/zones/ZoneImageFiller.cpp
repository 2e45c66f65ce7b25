/*
 * Turns the zone's collected and target cost into a fraction and writes it to the image's fill.
 * The two update methods differ only in the time step they hand to Fill, which does nothing
 * without an image or a zone.
 */
#include "game/zones/ZoneImageFiller.h"

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/math/Mathf.h"

namespace KelvorCore::GenericSystems {

KV_COMPONENT(ZoneImageFiller, "ZoneImageFiller", KV_BASE(ZoneComponentBase), KV_FIELD(fillImage), KV_FIELD(useSmooth),
             KV_FIELD(smoothSpeed), KV_METHOD(ResetFillImage), KV_METHOD(UpdateFillImage),
             KV_METHOD(UpdateFillImageFixed))

void ZoneImageFiller::ResetFillImage() {
  if (auto* image = fillImage.get()) image->fillAmount = 0.0f;
}

void ZoneImageFiller::UpdateFillImage() { Fill(engine::Time::deltaTime()); }

void ZoneImageFiller::UpdateFillImageFixed() { Fill(engine::Time::fixedDeltaTime()); }

void ZoneImageFiller::Fill(float delta) {
  auto* image = fillImage.get();
  const BaseZone* zone = MyZone();
  if (image == nullptr || zone == nullptr) return;
  // The collected share of the cost: 30 of 120 gives 0.25.
  float t = engine::Mathf::InverseLerp(0.0f, static_cast<float>(zone->GetTargetCost()),
                                       static_cast<float>(zone->GetCurrentCost()));
  // Eases from the fill shown now, so each call covers part of the remaining gap: with smoothSpeed
  // 10 and a 0.02 s step, a fill of 0 heading for 0.25 becomes 0.05.
  if (useSmooth) t = engine::Mathf::Lerp(image->fillAmount, t, delta * smoothSpeed);
  image->fillAmount = t;
}

}  // namespace KelvorCore::GenericSystems
