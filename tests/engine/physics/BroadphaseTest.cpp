// The broadphase keeps still colliders (bodies at rest too) in a layer rebuilt only now and
// then, moving ones in a layer refiled every step, very large boxes and far-away movers in side
// lists, and lays its grid out again when the scene outgrows it. Whatever path a collider takes,
// queries and trigger pairs must find exactly what a brute-force search over every collider
// finds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

#include "PhysicsTestKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Shapes.h"

using engine::BoxCollider;
using engine::Collider;
using engine::Engine;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;
using kvtest::MakeObject;

namespace {

namespace detail = engine::detail;

// Still colliders move between the default layer and this one, which the bodies ignore.
constexpr int kOtherLayer = 8;

detail::WorldShape ShapeOf(const Collider& c) {
  const engine::Transform& t = c.transform();
  detail::LocalShape local{detail::ShapeKind::Box, c.center(), Vector3::one(), 0.5f, 2.0f, 1};
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    local.size = box->size();
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    local.kind = detail::ShapeKind::Sphere;
    local.radius = sphere->radius();
  }
  return detail::MakeWorldShape(local, t.localToWorldMatrix(), t.rotation());
}

class Scene {
 public:
  explicit Scene(uint32_t seed) : _random(seed) {
    // The track: still triggers of various sizes, and a few boxes far longer than a cell.
    for (int i = 0; i < 300; ++i) {
      GameObject& go = MakeObject("S" + std::to_string(i), Vector3(Uniform(-10, 10), Uniform(0, 2), Uniform(0, 200)));
      auto& box = go.AddComponent<BoxCollider>();
      box.SetSize(Vector3(Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)));
      box.SetIsTrigger(true);
      if (i % 7 == 0) go.transform().SetEulerAngles(Vector3(0, Uniform(0, 90), 0));
      _still.push_back(&box);
    }
    for (int i = 0; i < 6; ++i) {
      GameObject& go = MakeObject("L" + std::to_string(i), Vector3(Uniform(-8, 8), 1, 100));
      auto& box = go.AddComponent<BoxCollider>();
      box.SetSize(Vector3(0.5f, 0.5f, 300));
      box.SetIsTrigger(true);
      _still.push_back(&box);
    }
    // Bodies wandering over the track, and enough wandering far off it to make the grid be
    // laid out again.
    for (int i = 0; i < 40; ++i) {
      const bool far = i >= 20;
      GameObject& go = MakeObject("M" + std::to_string(i), RandomSpot(far));
      Collider& c = i % 2 == 0 ? static_cast<Collider&>(go.AddComponent<BoxCollider>())
                               : static_cast<Collider&>(go.AddComponent<SphereCollider>());
      c.SetIsTrigger(i % 5 == 0);
      kvtest::AddKinematicBody(go);
      _moving.push_back(&c);
    }
  }

  // One step of changes: the bodies move (a few of them only now and then, resting long enough
  // in between to settle with the track); now and then a still trigger moves, is switched off
  // or on, changes layer, or a new one appears.
  void Change() {
    ++_step;
    for (size_t i = 0; i < _moving.size(); ++i) {
      engine::Transform& t = _moving[i]->transform();
      const Vector3 to = i >= 20 ? RandomSpot(true) : t.position() + Vector3(Uniform(-1, 1), 0, Uniform(-1, 3));
      if (i >= 20 || i % 4 != 2 || _step % 200 >= 150) t.SetPosition(to);
    }
    const int pick = static_cast<int>(Uniform(0, static_cast<float>(_still.size()) - 0.01f));
    Collider& c = *_still[static_cast<size_t>(pick)];
    const float what = Uniform(0, 1);
    if (what < 0.15f) {
      c.transform().SetPosition(Vector3(Uniform(-10, 10), Uniform(0, 2), Uniform(0, 200)));
    } else if (what < 0.3f) {
      c.SetEnabled(!c.enabled());
    } else if (what < 0.45f) {
      c.gameObject().SetLayer(c.gameObject().layer() == 0 ? kOtherLayer : 0);
    } else if (what < 0.5f) {
      GameObject& go = MakeObject("N", Vector3(Uniform(-10, 10), 1, Uniform(0, 200)));
      auto& box = go.AddComponent<BoxCollider>();
      box.SetIsTrigger(true);
      _still.push_back(&box);
    }
  }

  std::vector<Collider*> All() const {
    std::vector<Collider*> all = _still;
    all.insert(all.end(), _moving.begin(), _moving.end());
    return all;
  }

  Vector3 RandomSpot(bool far) {
    if (!far) return Vector3(Uniform(-10, 10), Uniform(0, 2), Uniform(0, 200));
    return Vector3(Uniform(-600, 600), Uniform(0, 2), Uniform(-400, 800));
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_random); }

 private:
  std::mt19937 _random;
  int _step = 0;
  std::vector<Collider*> _still;
  std::vector<Collider*> _moving;
};

using PairSet = std::set<std::pair<const Collider*, const Collider*>>;

// Every qualifying pair has a body on at least one side, so only those sides are walked.
PairSet ExpectedPairs(const std::vector<Collider*>& all) {
  std::vector<detail::WorldShape> shapes;
  for (const Collider* c : all) shapes.push_back(ShapeOf(*c));
  PairSet pairs;
  for (size_t i = 0; i < all.size(); ++i) {
    const Collider* a = all[i];
    if (a->attachedRigidbody() == nullptr || !a->isActiveAndEnabled()) continue;
    for (size_t j = 0; j < all.size(); ++j) {
      const Collider* b = all[j];
      if (b == a || !b->isActiveAndEnabled()) continue;
      if (b->attachedRigidbody() != nullptr && (j < i || b->attachedRigidbody() == a->attachedRigidbody())) continue;
      if (!a->isTrigger() && !b->isTrigger()) continue;
      if (Physics::GetIgnoreLayerCollision(a->gameObject().layer(), b->gameObject().layer())) continue;
      if (!detail::Overlap(shapes[i], shapes[j])) continue;
      pairs.insert(a->GetInstanceID() < b->GetInstanceID() ? std::make_pair(a, b) : std::make_pair(b, a));
    }
  }
  return pairs;
}

PairSet WorldPairs() {
  struct Sink : engine::PhysicsDebugSink {
    PairSet pairs;
    void OnCollider(const engine::PhysicsDebugCollider&) override {}
    void OnPair(const Collider& a, const Collider& b) override { pairs.insert({&a, &b}); }
  } sink;
  engine::PhysicsWorld::Find()->DebugDraw(sink);
  return sink.pairs;
}

TEST(Broadphase, AgreesWithBruteForceWhileCollidersSettleMoveAndStray) {
  Engine engine;
  Scene scene(12345);
  Physics::IgnoreLayerCollision(kOtherLayer, 0);
  std::mt19937 random(99);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  // Long enough for still colliders to settle, be blanked out and be rebuilt several times.
  for (int step = 0; step < 400; ++step) {
    scene.Change();
    engine.Tick(0.02f);
    const std::vector<Collider*> all = scene.All();
    ASSERT_EQ(WorldPairs(), ExpectedPairs(all)) << "step " << step;

    std::vector<detail::WorldShape> shapes;
    for (const Collider* c : all) shapes.push_back(ShapeOf(*c));
    for (int q = 0; q < 8; ++q) {
      const Vector3 center = scene.RandomSpot(q == 0);
      const Vector3 half(uniform(0.2f, 3), uniform(0.2f, 3), uniform(0.2f, 6));
      std::vector<const Collider*> expected;
      detail::WorldShape query;
      query.center = center;
      query.half = half;
      for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->isActiveAndEnabled() && detail::Overlap(query, shapes[i])) expected.push_back(all[i]);
      }
      std::sort(expected.begin(), expected.end(),
                [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
      const std::vector<Collider*> found = Physics::OverlapBox(center, half);
      ASSERT_EQ(std::vector<const Collider*>(found.begin(), found.end()), expected) << "step " << step;
      std::erase_if(expected, [](const Collider* c) { return c->gameObject().layer() != kOtherLayer; });
      const std::vector<Collider*> onLayer = Physics::OverlapBox(center, half, engine::Quaternion::identity(),
                                                                 engine::LayerMask::FromBits(1u << kOtherLayer));
      ASSERT_EQ(std::vector<const Collider*>(onLayer.begin(), onLayer.end()), expected) << "step " << step;

      // A ray along the track from outside everything, to the nearest collider.
      const Vector3 origin(uniform(-12, 12), uniform(0, 3), -5);
      const Vector3 dir = Vector3(uniform(-0.2f, 0.2f), uniform(-0.05f, 0.05f), 1).normalized();
      float best = Physics::kInfinity;
      for (size_t i = 0; i < all.size(); ++i) {
        detail::CastHit h;
        if (all[i]->isActiveAndEnabled() && detail::Cast(shapes[i], origin, dir, 0.0f, 1000.0f, h)) {
          best = std::min(best, h.distance);
        }
      }
      const auto hit = Physics::Raycast(origin, dir, 1000.0f);
      ASSERT_EQ(hit.has_value(), best != Physics::kInfinity) << "step " << step;
      if (hit) {
        ASSERT_NEAR(hit->distance, best, 1e-4f) << "step " << step;
      }
    }
  }
}

// Queries that look only for the track leave the moving bodies unfiled, however far they move;
// the first query that looks for a body must still find it where it is now.
TEST(Broadphase, BodiesMovedWhileOnlyTheTrackWasAskedForAreFoundWhereTheyAre) {
  Engine engine;
  // Enough still triggers to settle together after a second.
  for (int i = 0; i < 70; ++i) {
    GameObject& t = MakeObject("T" + std::to_string(i), Vector3(0, 0, static_cast<float>(i)));
    t.SetLayer(kOtherLayer);
    auto& box = t.AddComponent<BoxCollider>();
    box.SetSize(Vector3(1, 1, 0.5f));
    box.SetIsTrigger(true);
  }
  GameObject& body = MakeObject("Body", Vector3(5, 0, 0));
  body.AddComponent<BoxCollider>();
  kvtest::AddKinematicBody(body);
  const engine::LayerMask track = engine::LayerMask::FromBits(1u << kOtherLayer);
  const engine::LayerMask bodies = engine::LayerMask::FromBits(1u);
  for (int step = 0; step < 120; ++step) {
    body.transform().SetPosition(Vector3(5, 0, 0.5f * static_cast<float>(step)));
    engine.Tick(0.02f);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, static_cast<float>(step % 70)), Vector3::down(), 10, track))
        << "step " << step;
  }
  // Last moved to z = 59.5.
  EXPECT_FALSE(Physics::Raycast(Vector3(5, 5, 30), Vector3::down(), 10, bodies));
  const auto hit = Physics::Raycast(Vector3(5, 5, 59.5f), Vector3::down(), 10, bodies);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->name(), "Body");
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
}

TEST(Broadphase, ChangingTheCellSizeKeepsEveryCollider) {
  Engine engine;
  Scene scene(7);
  for (int i = 0; i < 60; ++i) engine.Tick(0.02f);
  for (float cell : {1.0f, 10.0f, 3.0f}) {
    SCOPED_TRACE(cell);
    engine::PhysicsSettings settings = engine::PhysicsWorld::Find()->settings();
    settings.cellSize = cell;
    engine::PhysicsWorld::Find()->SetSettings(settings);
    engine.Tick(0.02f);
    EXPECT_EQ(WorldPairs(), ExpectedPairs(scene.All()));
  }
}

}  // namespace
