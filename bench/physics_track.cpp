// The physics of a long runner track, in our engine and in Bullet 3.24 with the same scene:
// 2,000 static triggers along 1,000 units of track, a column of 40 kinematic boxes carried at
// 12 units/s (children of one moving holder that also sways sideways), 20 thrown dynamic bodies
// re-thrown every 1.2 s, 200 downward sphere casts against the hole layer and 100 sideways ray
// casts per 0.02 s step, for 50 simulated seconds. A step is timed from moving the column to the
// last cast. Both runs count trigger enters, stays, exits and cast hits, so the two worlds can be
// seen to agree; ours also counts heap allocations during the timed steps (after a warm-up run
// over the same track, there should be none).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

size_t g_allocations = 0;
bool g_countAllocations = false;

}  // namespace

// Counting allocator for this executable only (each benchmark file is its own program). Kept out
// of line: inlined, GCC pairs the malloc inside with deletes it cannot see and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (g_countAllocations) ++g_allocations;
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using engine::Vector3;

// ---- The scene, shared by both worlds ------------------------------------------------------

constexpr int kLanes = 5;
constexpr int kRows = 400;
constexpr float kRowSpacing = 2.5f;
constexpr int kColumn = 40;
constexpr float kColumnSpacing = 1.5f;
constexpr float kColumnBox = 0.8f;
constexpr int kThrown = 20;
constexpr int kSphereCasts = 200;
constexpr int kRayCasts = 100;
constexpr float kStep = 0.02f;
constexpr int kSteps = 2500;  // 50 simulated seconds
constexpr float kSpeed = 12.0f;
constexpr int kRethrowPeriod = 60;  // steps

constexpr int kHoleLayer = 8;
constexpr int kTrayLayer = 9;
constexpr int kThrownLayer = 10;

struct TriggerSpec {
  Vector3 center;
  Vector3 size;
  bool hole;
};

float LaneX(int lane) { return -4.0f + 2.0f * static_cast<float>(lane); }

std::vector<TriggerSpec> MakeTriggers() {
  std::vector<TriggerSpec> out;
  for (int row = 0; row < kRows; ++row) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const float width = (row + lane) % 3 == 0 ? 1.6f : 1.2f;  // gates, trays, obstacles of two sizes
      const float z = 1.25f + kRowSpacing * static_cast<float>(row);
      out.push_back({Vector3(LaneX(lane), 0.5f, z), Vector3(width, 1.0f, 1.0f), (row * kLanes + lane) % 4 == 0});
    }
  }
  return out;
}

// The holder of the column at a step: forward at 12 units/s, swaying across the middle lane.
Vector3 HolderAt(int step) {
  const float t = static_cast<float>(step) * kStep;
  return Vector3(1.5f * std::sin(t * 1.3f), 0.5f, 20.0f + kSpeed * t);
}
Vector3 ColumnOffset(int i) { return Vector3(0, 0, -kColumnSpacing * static_cast<float>(i)); }

bool RethrowDue(int step, int body) { return (step + 3 * body) % kRethrowPeriod == 0; }
Vector3 ThrowFrom(int step, int body) { return HolderAt(step) + Vector3(0, 1.0f, -kColumnSpacing * static_cast<float>(body % kColumn)); }
Vector3 ThrowVelocity(int body) { return Vector3(body % 2 == 0 ? 3.0f : -3.0f, 6.0f, 4.0f + 0.1f * static_cast<float>(body)); }

Vector3 SphereCastOrigin(Vector3 holder, int i) {
  const float x = LaneX(i % kLanes) + 0.3f * static_cast<float>((i / kLanes) % 3 - 1);
  return Vector3(x, 3.0f, holder.z - 15.0f + 0.75f * static_cast<float>(i / kLanes));
}
// Wall checks from beside the track toward its middle, so no ray starts inside a trigger (the two
// engines disagree on what that should report).
Vector3 RayOrigin(Vector3 holder, int i) {
  return Vector3(i % 2 == 0 ? -7.0f : 7.0f, 0.5f, holder.z - 15.0f + 0.3f * static_cast<float>(i));
}
Vector3 RayDirection(int i) { return i % 2 == 0 ? Vector3::right() : Vector3::left(); }
constexpr float kRayLength = 6.0f;
constexpr float kSphereRadius = 0.1f;
constexpr float kSphereLength = 100.0f;

struct Counts {
  int64_t enters = 0;
  int64_t stays = 0;
  int64_t exits = 0;
  int64_t hits = 0;
};

struct RunResult {
  std::vector<double> stepMicros;
  Counts counts;
  size_t allocations = 0;
};

void Report(benchmark::State& state, RunResult& r) {
  std::vector<double> sorted = r.stepMicros;
  std::sort(sorted.begin(), sorted.end());
  double sum = 0;
  for (double v : sorted) sum += v;
  state.counters["median_step_us"] = sorted[sorted.size() / 2];
  state.counters["mean_step_us"] = sum / static_cast<double>(sorted.size());
  state.counters["p99_step_us"] = sorted[sorted.size() * 99 / 100];
  state.counters["enters"] = static_cast<double>(r.counts.enters);
  state.counters["stays"] = static_cast<double>(r.counts.stays);
  state.counters["exits"] = static_cast<double>(r.counts.exits);
  state.counters["cast_hits"] = static_cast<double>(r.counts.hits);
}

std::vector<double> g_ourMedians;
std::vector<double> g_ourMeans;

// ---- Our engine ------------------------------------------------------------------------------

// Stands for the gates, trays and hazards that react to the column.
class TrackTrigger final : public engine::Behaviour {
 public:
  explicit TrackTrigger(Counts& counts) : _counts(&counts) {}
  void OnTriggerEnter(engine::Collider&) override { ++_counts->enters; }
  void OnTriggerStay(engine::Collider&) override { ++_counts->stays; }
  void OnTriggerExit(engine::Collider&) override { ++_counts->exits; }

 private:
  Counts* _counts;
};

class KelvorTrack {
 public:
  KelvorTrack() {
    engine::GameObject& track = engine::GameObject::Create("Track");
    for (const TriggerSpec& t : MakeTriggers()) {
      engine::GameObject& go = engine::GameObject::Create("Trigger", &track.transform());
      go.transform().SetPosition(t.center);
      go.SetLayer(t.hole ? kHoleLayer : 0);
      auto& box = go.AddComponent<engine::BoxCollider>();
      box.SetSize(t.size);
      box.SetIsTrigger(true);
      go.AddComponent<TrackTrigger>(_counts);
    }
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    _holder = &holder.transform();
    for (int i = 0; i < kColumn; ++i) {
      engine::GameObject& tray = engine::GameObject::Create("Tray", _holder);
      tray.SetLayer(kTrayLayer);
      tray.transform().SetLocalPosition(ColumnOffset(i));
      tray.AddComponent<engine::BoxCollider>().SetSize(Vector3(kColumnBox, kColumnBox, kColumnBox));
      tray.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    }
    for (int i = 0; i < kThrown; ++i) {
      engine::GameObject& go = engine::GameObject::Create("Thrown");
      go.SetLayer(kThrownLayer);
      go.AddComponent<engine::SphereCollider>();
      _thrown.push_back(&go.AddComponent<engine::Rigidbody>());
    }
    // Thrown things have their trigger volumes switched off in the game; here they simply do
    // not pair with the track.
    engine::Physics::IgnoreLayerCollision(kThrownLayer, 0);
    engine::Physics::IgnoreLayerCollision(kThrownLayer, kHoleLayer);
    engine::Physics::IgnoreLayerCollision(kThrownLayer, kTrayLayer);
    _world = engine::PhysicsWorld::Find();
    _holeMask = engine::LayerMask::FromBits(1u << kHoleLayer);
    _rayMask = engine::LayerMask::FromBits(1u << 0);
  }

  void Run(RunResult& result, bool countAllocations) {
    for (int i = 0; i < kThrown; ++i) {
      _thrown[static_cast<size_t>(i)]->transform().SetPosition(ThrowFrom(0, i));
      _thrown[static_cast<size_t>(i)]->SetVelocity(ThrowVelocity(i));
    }
    _counts = Counts{};
    result.stepMicros.assign(kSteps, 0.0);
    g_allocations = 0;
    for (int step = 0; step < kSteps; ++step) {
      g_countAllocations = countAllocations;
      const auto start = std::chrono::steady_clock::now();
      StepOnce(step);
      const auto end = std::chrono::steady_clock::now();
      g_countAllocations = false;
      result.stepMicros[static_cast<size_t>(step)] = std::chrono::duration<double, std::micro>(end - start).count();
    }
    result.counts = _counts;
    result.allocations = g_allocations;
  }

 private:
  void StepOnce(int step) {
    const Vector3 holder = HolderAt(step);
    _holder->SetPosition(holder);
    for (int i = 0; i < kThrown; ++i) {
      if (!RethrowDue(step, i)) continue;
      engine::Rigidbody& rb = *_thrown[static_cast<size_t>(i)];
      rb.transform().SetPosition(ThrowFrom(step, i));
      rb.SetVelocity(ThrowVelocity(i));
    }
    _world->Step(kStep);
    for (int i = 0; i < kSphereCasts; ++i) {
      if (engine::Physics::SphereCast(SphereCastOrigin(holder, i), kSphereRadius, Vector3::down(), kSphereLength,
                                      _holeMask)) {
        ++_counts.hits;
      }
    }
    for (int i = 0; i < kRayCasts; ++i) {
      if (engine::Physics::Raycast(RayOrigin(holder, i), RayDirection(i), kRayLength, _rayMask)) ++_counts.hits;
    }
  }

  Counts _counts;
  engine::Transform* _holder = nullptr;
  std::vector<engine::Rigidbody*> _thrown;
  engine::PhysicsWorld* _world = nullptr;
  engine::LayerMask _holeMask;
  engine::LayerMask _rayMask;
};

// The world is built and run over the whole track once before the timed run, as a level that
// has been played once: every broadphase cell has then held its busiest load.
void BM_PhysicsTrack(benchmark::State& state) {
  engine::Engine engine;
  KelvorTrack track;
  RunResult warmUp;
  track.Run(warmUp, false);
  RunResult result;
  for (auto _ : state) track.Run(result, true);
  Report(state, result);
  state.counters["allocations"] = static_cast<double>(result.allocations);
  g_ourMedians.push_back(state.counters["median_step_us"]);
  g_ourMeans.push_back(state.counters["mean_step_us"]);
}
BENCHMARK(BM_PhysicsTrack)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- Bullet 3.24 -----------------------------------------------------------------------------

// Collision groups set by hand: with Bullet's defaults a kinematic body (StaticFilter group,
// mask without StaticFilter) never meets static triggers.
enum : int {
  kTriggerGroup = 1 << 6,
  kHoleGroup = 1 << 7,
  kTrayGroup = 1 << 8,
  kThrownGroup = 1 << 9,
  kGroundGroup = 1 << 10,
};

class BulletTrack {
 public:
  BulletTrack()
      : _dispatcher(&_configuration),
        _world(&_dispatcher, &_broadphase, &_solver, &_configuration),
        _bigTrigger(btVector3(0.8f, 0.5f, 0.5f)),
        _smallTrigger(btVector3(0.6f, 0.5f, 0.5f)),
        _trayShape(btVector3(kColumnBox / 2, kColumnBox / 2, kColumnBox / 2)),
        _thrownShape(0.5f),
        _groundShape(btVector3(0, 1, 0), 0),
        _castShape(kSphereRadius) {
    // Tuned: no AABB refresh for objects that did not move, one fixed step per call.
    _world.setForceUpdateAllAabbs(false);
    _world.setGravity(btVector3(0, -9.81f, 0));
    for (const TriggerSpec& t : MakeTriggers()) {
      auto object = std::make_unique<btCollisionObject>();
      object->setCollisionShape(t.size.x > 1.5f ? &_bigTrigger : &_smallTrigger);
      object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(t.center.x, t.center.y, t.center.z)));
      object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      _world.addCollisionObject(object.get(), t.hole ? kHoleGroup : kTriggerGroup, kTrayGroup);
      _triggers.push_back(std::move(object));
    }
    for (int i = 0; i < kColumn; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &_trayShape);
      auto body = std::make_unique<btRigidBody>(info);
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      body->setActivationState(DISABLE_DEACTIVATION);
      _world.addRigidBody(body.get(), kTrayGroup, kTriggerGroup | kHoleGroup);
      _trays.push_back(std::move(body));
    }
    btVector3 inertia;
    _thrownShape.calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < kThrown; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &_thrownShape, inertia);
      info.m_restitution = 0.3f;
      info.m_friction = 0.6f;
      auto body = std::make_unique<btRigidBody>(info);
      _world.addRigidBody(body.get(), kThrownGroup, kGroundGroup);
      _thrown.push_back(std::move(body));
    }
    btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &_groundShape);
    groundInfo.m_restitution = 1.0f;
    _ground = std::make_unique<btRigidBody>(groundInfo);
    _world.addRigidBody(_ground.get(), kGroundGroup, kThrownGroup);
    _pairs.reserve(1024);
    _previous.reserve(1024);
  }

  ~BulletTrack() {
    _world.removeRigidBody(_ground.get());
    for (auto& b : _thrown) _world.removeRigidBody(b.get());
    for (auto& b : _trays) _world.removeRigidBody(b.get());
    for (auto& o : _triggers) _world.removeCollisionObject(o.get());
  }

  void Run(RunResult& result) {
    for (int i = 0; i < kThrown; ++i) Throw(0, i);
    _counts = Counts{};
    result.stepMicros.assign(kSteps, 0.0);
    for (int step = 0; step < kSteps; ++step) {
      const auto start = std::chrono::steady_clock::now();
      StepOnce(step);
      const auto end = std::chrono::steady_clock::now();
      result.stepMicros[static_cast<size_t>(step)] = std::chrono::duration<double, std::micro>(end - start).count();
    }
    result.counts = _counts;
  }

 private:
  static btVector3 Bt(Vector3 v) { return btVector3(v.x, v.y, v.z); }

  void Throw(int step, int i) {
    btRigidBody& body = *_thrown[static_cast<size_t>(i)];
    body.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(ThrowFrom(step, i))));
    body.setLinearVelocity(Bt(ThrowVelocity(i)));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.activate(true);
  }

  void StepOnce(int step) {
    const Vector3 holder = HolderAt(step);
    for (int i = 0; i < kColumn; ++i) {
      const btTransform t(btQuaternion::getIdentity(), Bt(holder + ColumnOffset(i)));
      _trays[static_cast<size_t>(i)]->setWorldTransform(t);
      _trays[static_cast<size_t>(i)]->setInterpolationWorldTransform(t);
    }
    for (int i = 0; i < kThrown; ++i) {
      if (RethrowDue(step, i)) Throw(step, i);
    }
    _world.stepSimulation(kStep, 0);
    CollectTriggerEvents();
    for (int i = 0; i < kSphereCasts; ++i) {
      const Vector3 from = SphereCastOrigin(holder, i);
      const Vector3 to = from + Vector3::down() * kSphereLength;
      const btTransform a(btQuaternion::getIdentity(), Bt(from));
      const btTransform b(btQuaternion::getIdentity(), Bt(to));
      btCollisionWorld::ClosestConvexResultCallback callback(a.getOrigin(), b.getOrigin());
      callback.m_collisionFilterGroup = kTrayGroup;
      callback.m_collisionFilterMask = kHoleGroup;
      _world.convexSweepTest(&_castShape, a, b, callback);
      if (callback.hasHit()) ++_counts.hits;
    }
    for (int i = 0; i < kRayCasts; ++i) {
      const Vector3 from = RayOrigin(holder, i);
      const Vector3 to = from + RayDirection(i) * kRayLength;
      btCollisionWorld::ClosestRayResultCallback callback(Bt(from), Bt(to));
      callback.m_collisionFilterGroup = kTrayGroup;
      callback.m_collisionFilterMask = kTriggerGroup;
      _world.rayTest(Bt(from), Bt(to), callback);
      if (callback.hasHit()) ++_counts.hits;
    }
  }

  // Trigger pairs are the manifolds with a penetrating point; enter, stay and exit come from
  // comparing them with the previous step's, as a game on Bullet has to do.
  void CollectTriggerEvents() {
    _pairs.clear();
    const int manifolds = _dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
      const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(m);
      const btCollisionObject* a = manifold->getBody0();
      const btCollisionObject* b = manifold->getBody1();
      if (!(a->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
          !(b->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
        continue;
      }
      bool touching = false;
      for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
        touching = manifold->getContactPoint(p).getDistance() <= 0.0f;
      }
      if (!touching) continue;
      if (a > b) std::swap(a, b);
      _pairs.push_back({a, b});
    }
    std::sort(_pairs.begin(), _pairs.end());
    size_t i = 0;
    size_t j = 0;
    while (i < _previous.size() || j < _pairs.size()) {
      if (j == _pairs.size() || (i < _previous.size() && _previous[i] < _pairs[j])) {
        ++_counts.exits;
        ++i;
      } else if (i == _previous.size() || _pairs[j] < _previous[i]) {
        ++_counts.enters;
        ++j;
      } else {
        ++_counts.stays;
        ++i;
        ++j;
      }
    }
    _previous.swap(_pairs);
  }

  btDefaultCollisionConfiguration _configuration;
  btCollisionDispatcher _dispatcher;
  btDbvtBroadphase _broadphase;
  btSequentialImpulseConstraintSolver _solver;
  btDiscreteDynamicsWorld _world;
  btBoxShape _bigTrigger;
  btBoxShape _smallTrigger;
  btBoxShape _trayShape;
  btSphereShape _thrownShape;
  btStaticPlaneShape _groundShape;
  btSphereShape _castShape;
  std::vector<std::unique_ptr<btCollisionObject>> _triggers;
  std::vector<std::unique_ptr<btRigidBody>> _trays;
  std::vector<std::unique_ptr<btRigidBody>> _thrown;
  std::unique_ptr<btRigidBody> _ground;
  using PairKey = std::pair<const btCollisionObject*, const btCollisionObject*>;
  std::vector<PairKey> _pairs;
  std::vector<PairKey> _previous;
  Counts _counts;
};

void BM_PhysicsTrackBullet(benchmark::State& state) {
  BulletTrack track;
  RunResult warmUp;
  track.Run(warmUp);
  RunResult result;
  for (auto _ : state) track.Run(result);
  Report(state, result);
  if (!g_ourMedians.empty()) {
    std::vector<double> ours = g_ourMedians;
    std::sort(ours.begin(), ours.end());
    state.counters["ours_faster_by"] = state.counters["median_step_us"] / ours[ours.size() / 2];
    // The target is stated for the mean step, which also carries the slow steps.
    std::vector<double> means = g_ourMeans;
    std::sort(means.begin(), means.end());
    state.counters["ours_faster_by_mean"] = state.counters["mean_step_us"] / means[means.size() / 2];
  }
}
BENCHMARK(BM_PhysicsTrackBullet)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
