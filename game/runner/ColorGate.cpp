/*
 * Recolours the runner's collected macarons once, when the runner first enters the trigger, as a
 * wave running down the list. OnTriggerEnter gives each entry a growing delay, starts its pulse
 * and picks its colours; a Blend coroutine per mesh then waits that delay and fades the mesh over
 * the macaron's boingTime, so pulse and colour start together.
 */
#include "game/runner/ColorGate.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/frame/ListExtensions.h"
#include "game/frame/Singleton.h"
#include "game/runner/MacaronStack.h"
#include "game/runner/Player.h"
#include "game/runner/TrackContact.h"

namespace Game::Scripts::InGame {

KV_COMPONENT(ColorGate, "ColorGate", KV_FIELD(macaronMaterialsList), KV_FIELD(creamMaterialsList))

void ColorGate::OnTriggerEnter(engine::Collider& other) {
  if (_isPlayerEntered) return;
  Player* player = TrackContact::Find<Player>(other);
  if (player == nullptr) return;
  _isPlayerEntered = true;
  std::vector<int> bag;
  int i = 1;
  for (const engine::Ref<MacaronStack>& ref : player->CollectedMacaronsList) {
    MacaronStack* macaron = ref.get();
    if (macaron == nullptr) continue;
    // The delays are 0.05, 0.10, 0.15 s and so on; empty entries are skipped without taking a
    // step.
    const float delay = static_cast<float>(i++) * 0.05f;
    macaron->CurrentBoingDelayMacaron = delay;
    macaron->PlayBoing();
    if (macaronMaterialsList.empty()) continue;
    // The bag holds the colour indices not yet used and is refilled when empty, so with three
    // colours the first three macarons all differ.
    if (bag.empty()) {
      for (int k = 0; k < static_cast<int>(macaronMaterialsList.size()); ++k) bag.push_back(k);
    }
    const int index = KelvorCore::Scripts::ListExtensions::KvRandomItem(bag);
    const engine::Color shell = macaronMaterialsList[static_cast<size_t>(index)];
    for (auto* piece : {macaron->macaronDoughTopSkinnedMeshRenderer.get(), macaron->macaronDoughBottomSkinnedMeshRenderer.get()}) {
      if (piece != nullptr) StartCoroutine(Blend(engine::Ref<engine::render::SkinnedMeshRenderer>(piece), shell, delay, macaron->boingTime));
    }
    if (auto* cream = macaron->macaronCreamSkinnedMeshRenderer.get(); cream != nullptr && !creamMaterialsList.empty()) {
      StartCoroutine(Blend(engine::Ref<engine::render::SkinnedMeshRenderer>(cream), creamMaterialsList.front(), delay,
                           macaron->boingTime));
    }
    bag.erase(std::find(bag.begin(), bag.end(), index));
  }
}

engine::Routine ColorGate::Blend(engine::Ref<engine::render::SkinnedMeshRenderer> mesh, engine::Color target,
                                 float delay, float duration) {
  co_await engine::WaitSeconds(delay);
  // With a duration of 0 or less the loop never runs and the colour stays unchanged. Otherwise the
  // last pass has a factor of 1 and lands exactly on the target.
  for (float t = 0.0f; t < duration; ) {
    t += engine::Time::deltaTime();
    engine::render::SkinnedMeshRenderer* renderer = mesh.get();
    if (renderer == nullptr) co_return;
    // From the current colour toward the target, as the material blend does frame by frame.
    renderer->SetBaseColor(engine::Color::Lerp(renderer->baseColor(), target, std::min(1.0f, t / duration)));
    co_await engine::NextFrame();
  }
}

}  // namespace Game::Scripts::InGame
