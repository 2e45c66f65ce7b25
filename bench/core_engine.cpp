// Engine core hot paths: the per-frame dispatch to behaviours, routine resumption and event
// raising. Heap allocations are counted with a replaced operator new and reported per
// iteration; in steady state they must be zero.
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace {

// Times three engine paths, each on state it builds itself: ticking many idle behaviours, resuming
// many endless routines, and raising an event with small handlers. The two tick benchmarks run ten
// unmeasured frames, then take the difference of the global allocation count around the measured
// loop. The benchmark's argument sets how many items there are and also scales the time into a
// per-item figure.
struct Empty : engine::Behaviour {
  void FixedUpdate() override {}
  void Update() override {}
};

struct Waiter : engine::Behaviour {
  engine::Routine Loop() {
    // Never finishes, so the number of live routines stays constant through the measured frames.
    for (;;) co_await engine::NextFrame();
  }
};

void BM_EngineTick(benchmark::State& state) {
  engine::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine::GameObject::Create("B").AddComponent<Empty>();
  for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);  // settle: Starts, list growth
  const uint64_t before = kvbench::Allocations();
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  const double allocations = static_cast<double>(kvbench::Allocations() - before);
  state.counters["allocs_per_frame"] = benchmark::Counter(allocations / static_cast<double>(state.iterations()));
  // The rate is inverted into seconds per behaviour: with 10000 behaviours, a 50 us frame gives
  // 5e-9, or 5 ns.
  state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(count),
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_EngineTick)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
  engine::Engine engine;
  const auto count = static_cast<int>(state.range(0));
  auto& host = engine::GameObject::Create("Host").AddComponent<Waiter>();
  // Each Loop() call makes a separate coroutine, so one host carries them all.
  for (int i = 0; i < count; ++i) host.StartCoroutine(host.Loop());
  for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);
  // Read after the warm-up ticks, so allocations from creating and starting the routines stay out
  // of the result.
  const uint64_t before = kvbench::Allocations();
  for (auto _ : state) engine.Tick(1.0f / 60.0f);
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(kvbench::Allocations() - before) / static_cast<double>(state.iterations()));
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_EventRaise(benchmark::State& state) {
  engine::Event<int> event;
  int sum = 0;
  const auto handlers = static_cast<int>(state.range(0));
  for (int i = 0; i < handlers; ++i) event.Subscribe([&sum](int v) { sum += v; });
  for (auto _ : state) {
    event.Raise(1);
    // Makes the sum observable, so the compiler cannot drop the handlers' additions.
    benchmark::DoNotOptimize(sum);
  }
  state.counters["ns_per_handler"] = benchmark::Counter(
      static_cast<double>(handlers), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EventRaise)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
