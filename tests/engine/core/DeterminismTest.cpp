/*
 * Runs the same randomly driven scene twice from one seed and demands equal hashes, then demands a
 * different hash for another seed. Wanderers move, turn, spawn and destroy themselves using
 * numbers from Random, so a change in the order of callbacks or draws tends to spread into the
 * final positions. Each run has its own Engine, which ends with the run.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/MathHash.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {

// Wanders with a random velocity, sometimes spawns a child wanderer or destroys itself, and
// uses routines and delayed calls, so the hash covers the whole frame machinery.
struct Wanderer : Behaviour {
  Vector3 velocity;
  int generation = 0;

  void Start() override {
    velocity = Random::insideUnitSphere() * 3.0f;
    StartCoroutine(Turn());
    InvokeRepeating(&Wanderer::MaybeSpawn, Random::Range(0.1f, 0.5f), 0.7f);
  }
  void FixedUpdate() override {
    transform().SetPosition(transform().position() + velocity * Time::deltaTime());
  }
  void Update() override {
    // The draw comes first, so each wanderer uses up a number here whatever its generation. The
    // generation test keeps the first five alive.
    if (Random::Range(0, 1000) == 0 && generation > 0) Destroy(gameObject());
  }
  Routine Turn() {
    for (;;) {
      co_await WaitSeconds(Random::Range(0.2f, 1.0f));
      velocity = Quaternion::Euler(0, Random::Range(-90.0f, 90.0f), 0) * velocity;
    }
  }
  void MaybeSpawn() {
    // The limit is checked before creating, so a count of 60 still lets one more in.
    if (generation >= 3 || FindObjectsOfType<Wanderer>().size() > 60) return;
    GameObject& child = GameObject::Create("W");
    child.transform().SetPosition(transform().position());
    // Generation is set after AddComponent returns, which is early enough because Start and the
    // later callbacks have not run yet.
    child.AddComponent<Wanderer>().generation = generation + 1;
  }
};

uint64_t RunSeeded(uint32_t seed, int frames) {
  Engine engine(EngineSettings{.randomSeed = seed});
  for (int i = 0; i < 5; ++i) GameObject::Create("W").AddComponent<Wanderer>();
  for (int f = 0; f < frames; ++f) engine.Tick(1.0f / 60.0f);
  uint64_t hash = 0;
  for (Wanderer* w : FindObjectsOfType<Wanderer>()) {
    hash = HashFloat(hash, w->transform().position());
    hash = HashCombine(hash, static_cast<uint64_t>(w->generation));
  }
  return HashCombine(hash, SceneManager::GetActiveScene().objectCount());
}

TEST(Determinism, SeededSceneGivesTheSameHashTwice) {
  const uint64_t first = RunSeeded(1234, 10000);
  const uint64_t second = RunSeeded(1234, 10000);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, RunSeeded(4321, 10000)) << "the seed must matter";
}

}  // namespace
