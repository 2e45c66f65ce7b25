// One check of the box-overlap interaction detection: 50 detectors against 1,000 actors spread
// over 4 layers, every detector watching all four. Target: under 100 us per check, no heap
// allocation per check (allocations are counted with a replaced operator new).
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/modules/InteractionActor.h"
#include "game/modules/InteractionActorHelper.h"
#include "game/modules/InteractionDetectionHelper.h"
#include "game/modules/InteractionDetector.h"

namespace {

using KelvorCore::GenericSystems::DetectionType;
using KelvorCore::GenericSystems::InteractionActor;
using KelvorCore::GenericSystems::InteractionDetectionHelper;
using KelvorCore::GenericSystems::InteractionDetector;

const std::array<std::string, 4> kLayers{"Default", "Player", "Coins", "Enemies"};

// An actor on a layer named in code, counting what it hears so the work cannot be optimised away.
class CountingActor final : public InteractionActor {
 public:
  std::string layer;
  int notifications = 0;
  const std::string& InteractionLayer() const override { return layer; }
  void OnInteractionEnter(DetectionType, engine::GameObject*) override { ++notifications; }
  void OnInteractionStay(DetectionType, engine::GameObject*) override { ++notifications; }
  void OnInteractionExit(DetectionType, engine::GameObject*) override { ++notifications; }
};

class FourLayerDetector final : public InteractionDetector {
 public:
  void WatchAll() { SetLayerNames({kLayers.begin(), kLayers.end()}); }
};

// 50 detectors along a track, `count` actors scattered over it. Transient pointers to the actors.
std::vector<CountingActor*> BuildTrack(int count) {
  engine::Random::InitState(7);
  // A track 8 wide and 300 long: detectors (gates, coins) every 6 units, actors scattered over it.
  for (int i = 0; i < 50; ++i) {
    engine::GameObject& object = engine::GameObject::Create("Detector");
    object.transform().SetPosition({engine::Random::Range(-3.0f, 3.0f), 0.5f, 6.0f * static_cast<float>(i)});
    object.AddComponent<FourLayerDetector>().WatchAll();
  }
  std::vector<CountingActor*> actors;
  for (int i = 0; i < count; ++i) {
    engine::GameObject& object = engine::GameObject::Create("Actor");
    object.SetActive(false);
    object.transform().SetPosition({engine::Random::Range(-4.0f, 4.0f), 0.5f, engine::Random::Range(0.0f, 300.0f)});
    auto& actor = object.AddComponent<CountingActor>();
    actor.layer = kLayers[static_cast<size_t>(i) % kLayers.size()];
    object.SetActive(true);
    actors.push_back(&actor);
  }
  return actors;
}

void Report(benchmark::State& state, uint64_t allocationsBefore, const std::vector<CountingActor*>& actors) {
  state.counters["allocs_per_check"] = benchmark::Counter(
      static_cast<double>(kvbench::Allocations() - allocationsBefore) / static_cast<double>(state.iterations()));
  int notifications = 0;
  for (const CountingActor* actor : actors) notifications += actor->notifications;
  benchmark::DoNotOptimize(notifications);
  state.counters["pairs"] = benchmark::Counter(50.0 * static_cast<double>(actors.size()));
}

void BM_InteractionCheck(benchmark::State& state) {
  engine::Engine engine;
  const std::vector<CountingActor*> actors = BuildTrack(static_cast<int>(state.range(0)));
  // Settle: every pair that overlaps has entered, so the inside lists hold their steady size.
  for (int i = 0; i < 3; ++i) InteractionDetectionHelper::FireOnCheckInteraction(nullptr);

  const uint64_t before = kvbench::Allocations();
  for (auto _ : state) InteractionDetectionHelper::FireOnCheckInteraction(nullptr);
  Report(state, before, actors);
}
BENCHMARK(BM_InteractionCheck)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same with every actor moving between checks, as runners and coins do (the moves are not
// timed): boxes enter and leave detectors and the actors' order along the track changes.
void BM_InteractionCheckMoving(benchmark::State& state) {
  engine::Engine engine;
  const std::vector<CountingActor*> actors = BuildTrack(static_cast<int>(state.range(0)));
  for (int i = 0; i < 3; ++i) InteractionDetectionHelper::FireOnCheckInteraction(nullptr);
  const uint64_t before = kvbench::Allocations();
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ++round;
    for (size_t i = 0; i < actors.size(); ++i) {
      engine::Transform& t = actors[i]->transform();
      engine::Vector3 p = t.position();
      // Half the actors run forward, half back, at different speeds; the track wraps.
      p.z += (i % 2 == 0 ? 0.3f : -0.2f) * static_cast<float>(1 + i % 3);
      if (p.z > 300.0f) p.z -= 300.0f;
      if (p.z < 0.0f) p.z += 300.0f;
      t.SetPosition(p);
    }
    state.ResumeTiming();
    InteractionDetectionHelper::FireOnCheckInteraction(nullptr);
  }
  benchmark::DoNotOptimize(round);
  Report(state, before, actors);
}
BENCHMARK(BM_InteractionCheckMoving)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
