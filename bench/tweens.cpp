// Tween playback cost. BM_Tweens/N: N endless tweens of mixed kinds and eases, one per object,
// timed over the tween phase of a frame (target: under 60 ns per tween, no heap allocation per
// frame). BM_TweenChurn/N: the same kinds with short lives, each made again as soon as it ends,
// timed over whole frames, to show that making tweens in steady state reuses the pools.
// Heap allocations inside the timed loop are counted through the replaced operator new.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationCounter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {

using namespace engine;
namespace tw = engine::tween;

constexpr Ease kEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutBounce,
                           Ease::InCubic, Ease::OutBack};

// The k-th tween of the mix on `t`; `sink` receives the value tweens.
tw::TweenHandle MakeMixed(int k, Transform& t, float duration, float& sink) {
  const float d = duration * (0.75f + 0.05f * static_cast<float>(k % 11));
  switch (k % 9) {
    case 0: return tw::LocalMove(t, {3, 1, 2}, d);
    case 1: return tw::Move(t, {-2, 0, 5}, d);
    case 2: return tw::LocalRotate(t, {0, 170, 20}, d);
    case 3: return tw::Scale(t, 1.5f, d);
    case 4: return tw::LocalJump(t, {0, 0, 4}, 2.0f, 2, d);
    case 5: return tw::ShakePosition(t, d, 0.3f, 10, 90, true);
    case 6: return tw::ShakeScale(t, d, 0.15f, 10, 5, true);
    case 7: return tw::Float(0, 1, d, [&sink](float v) { sink += v; });
    default: return tw::ColorTo(Color::black(), Color::white(), d, [&sink](Color c) { sink += c.g; });
  }
}

void BM_Tweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  float sink = 0;
  for (int k = 0; k < count; ++k) {
    Transform& t = GameObject::Create("Tweened").transform();
    MakeMixed(k, t, 1.0f, sink).SetEase(kEases[k % 6]).SetLoops(-1, k % 2 ? tw::LoopType::Yoyo : tw::LoopType::Restart);
  }
  // One real frame sets the frame's delta time and starts every tween; the loop then replays
  // the tween phase of a 60 Hz frame.
  engine.Tick(1.0f / 60.0f);
  tw::TweenManager& manager = tw::TweenManager::Get();
  const uint64_t allocationsBefore = kvbench::Allocations();
  for (auto _ : state) {
    manager.OnTweens();
  }
  const uint64_t allocations = kvbench::Allocations() - allocationsBefore;
  benchmark::DoNotOptimize(sink);
  if (manager.activeCount() != static_cast<size_t>(count)) state.SkipWithError("tweens ended");
  const double frames = static_cast<double>(state.iterations());
  state.counters["time_per_tween"] =
      benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_Tweens)->Arg(2000);

void BM_TweenChurn(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  float sink = 0;
  std::vector<Transform*> targets;
  std::vector<tw::TweenHandle> handles(static_cast<size_t>(count));
  for (int k = 0; k < count; ++k) targets.push_back(&GameObject::Create("Tweened").transform());
  auto refill = [&] {
    for (int k = 0; k < count; ++k) {
      if (handles[static_cast<size_t>(k)].IsActive()) continue;
      handles[static_cast<size_t>(k)] =
          MakeMixed(k, *targets[static_cast<size_t>(k)], 0.25f, sink).SetEase(kEases[k % 6]);
    }
  };
  // Warm up until the pools have met their largest demand: a whole second without a heap
  // allocation (shake paths grow once in each reused entry of the extras pool).
  for (int f = 0, quiet = 0; f < 20000 && quiet < 60; ++f) {
    const uint64_t before = kvbench::Allocations();
    refill();
    engine.Tick(1.0f / 60.0f);
    quiet = kvbench::Allocations() == before ? quiet + 1 : 0;
  }
  const uint64_t allocationsBefore = kvbench::Allocations();
  for (auto _ : state) {
    refill();
    engine.Tick(1.0f / 60.0f);
  }
  const uint64_t allocations = kvbench::Allocations() - allocationsBefore;
  benchmark::DoNotOptimize(sink);
  const double frames = static_cast<double>(state.iterations());
  state.counters["time_per_tween"] =
      benchmark::Counter(frames * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
}
BENCHMARK(BM_TweenChurn)->Arg(2000);

}  // namespace

BENCHMARK_MAIN();
