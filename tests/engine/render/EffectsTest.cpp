/*
 * Drives particle bursts and blend shape weights through short scripted runs, with no image drawn.
 * Each test builds its own Engine first and then creates objects in it. The burst tests set fields
 * on the component after MakeBurst returns and before the first Tick, which is when the burst
 * plays. Time moves only through Tick, so the results follow from the number of frames.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderService.h"
#include "engine/render/SkinnedMeshRenderer.h"

using engine::Vector3;
using engine::render::ParticleBurst;
using engine::render::SkinnedMeshRenderer;

namespace {

ParticleBurst& MakeBurst(Vector3 at, int count) {
  engine::GameObject& go = engine::GameObject::Create("Burst");
  go.transform().SetPosition(at);
  auto& burst = go.AddComponent<ParticleBurst>();
  burst.count = count;
  return burst;
}

TEST(ParticleBurst, PlaysAtStartFliesFallsAndDiesOut) {
  engine::Engine engine;
  ParticleBurst& burst = MakeBurst({0, 2, 0}, 20);  // count set after AddComponent still counts
  burst.lifetime = 0.5f;
  burst.upwardBias = 0;
  burst.speed = 0;  // gravity alone
  // This first Tick both emits the particles and moves them one step, which is why the drop below
  // counts eleven frames and not ten.
  engine.Tick(0.02f);
  ASSERT_EQ(burst.particleCount(), 20);
  for (int i = 0; i < 10; ++i) engine.Tick(0.02f);
  // Eleven frames of 0.02 s under 9.81 (explicit Euler: velocity first).
  const float expectedDrop = 9.81f * 0.02f * 0.02f * (11 * 12 / 2.0f);
  for (const auto& p : burst.particles()) EXPECT_NEAR(p.position.y, 2.0f - expectedDrop, 1e-3f);
  // By now 31 frames, or 0.62 s, have passed, which is beyond the 0.5 s lifetime.
  for (int i = 0; i < 20; ++i) engine.Tick(0.02f);
  EXPECT_EQ(burst.particleCount(), 0);
  EXPECT_FALSE(burst.isPlaying());

  burst.Emit(3);
  EXPECT_EQ(burst.particleCount(), 3);
  burst.gameObject().SetActive(false);  // deactivating clears
  EXPECT_EQ(burst.particleCount(), 0);
  burst.gameObject().SetActive(true);  // and re-enabling plays again
  EXPECT_EQ(burst.particleCount(), 20);
}

TEST(ParticleBurst, RepeatsExactlyForTheSameSeedAndPlace) {
  std::vector<Vector3> runs[2];
  for (auto& positions : runs) {
    engine::Engine engine;
    ParticleBurst& burst = MakeBurst({1, 2, 3}, 8);
    for (int i = 0; i < 5; ++i) engine.Tick(0.02f);
    // The positions are copied out because the burst lives in this pass's engine, which ends with
    // the loop body.
    for (const auto& p : burst.particles()) positions.push_back(p.position);
  }
  ASSERT_EQ(runs[0].size(), 8u);
  EXPECT_EQ(runs[0], runs[1]);
  // Particles spread: not all on one path.
  EXPECT_FALSE(Vector3::Approximately(runs[0][0], runs[0][1]));
}

TEST(ParticleBurst, CanDestroyItsObjectWhenDone) {
  engine::Engine engine;
  ParticleBurst& burst = MakeBurst({}, 4);
  burst.lifetime = 0.1f;
  burst.destroyWhenDone = true;
  engine::Ref<engine::GameObject> object = burst.gameObject();
  // Four frames make 0.08 s, short of the 0.1 s lifetime; eight make 0.16 s. Both checks keep
  // clear of the exact limit, where rounding could decide.
  for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
  EXPECT_TRUE(object);
  for (int i = 0; i < 4; ++i) engine.Tick(0.02f);
  EXPECT_FALSE(object);
}

TEST(SkinnedMeshRenderer, KeepsFourBlendShapeWeights) {
  engine::Engine engine;
  auto& skinned = engine::GameObject::Create("Dough").AddComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(skinned.blendShapeCount(), 4);
  skinned.SetBlendShapeWeight(SkinnedMeshRenderer::Bulge, 100);
  skinned.SetBlendShapeWeight(3, 33.3f);
  EXPECT_FLOAT_EQ(skinned.GetBlendShapeWeight(0), 100);
  EXPECT_FLOAT_EQ(skinned.GetBlendShapeWeight(1), 0);
  EXPECT_FLOAT_EQ(skinned.GetBlendShapeWeight(3), 33.3f);
  EXPECT_THROW(skinned.SetBlendShapeWeight(4, 10), engine::IndexOutOfRangeException);
  EXPECT_THROW(skinned.GetBlendShapeWeight(-1), engine::IndexOutOfRangeException);
}

}  // namespace
