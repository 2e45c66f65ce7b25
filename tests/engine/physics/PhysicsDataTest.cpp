// Colliders and bodies are data: a gate trigger and a kinematic runner read from JSON meet as
// they would when built in code.
#include <gtest/gtest.h>

#include <cstdlib>

#include "PhysicsTestKit.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"

namespace {

using namespace engine;

// Prefers the content folder under KV_SOURCE_DIR. When that variable is unset the path is
// relative, so the result then depends on the directory the test is run from.
std::filesystem::path ContentRoot() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return source ? std::filesystem::path(source) / "content" : std::filesystem::path("content");
}

TEST(PhysicsData, TriggerAndBodyFromJsonMeet) {
  Engine engine;
  RegisterEngineComponents();
  AssetDatabase db(ContentRoot());
  auto prefab = db.ParsePrefab(R"({"name": "Track", "children": [
    {"name": "Gate", "transform": {"position": [0, 0, 5]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 0.5], "center": [0, 1, 0]}]},
    {"name": "Runner", "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "direction": 2},
      {"type": "Rigidbody", "isKinematic": true, "useGravity": false, "mass": 2}]}
  ]})",
                               "levels/gate.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& root = Instantiate(*prefab.value());
  GameObject& gate = root.transform().Find("Gate")->gameObject();
  GameObject& runner = root.transform().Find("Runner")->gameObject();

  const auto& box = *gate.GetComponent<BoxCollider>();
  EXPECT_TRUE(box.isTrigger());
  EXPECT_EQ(box.size(), Vector3(4, 2, 0.5f));
  EXPECT_EQ(box.center(), Vector3(0, 1, 0));
  const auto& capsule = *runner.GetComponent<CapsuleCollider>();
  EXPECT_EQ(capsule.direction(), 2);
  // 1.8 has no exact binary form, so this equality holds because the value read from JSON ends up
  // as the same nearest float as the literal.
  EXPECT_EQ(capsule.height(), 1.8f);
  const auto& body = *runner.GetComponent<Rigidbody>();
  EXPECT_TRUE(body.isKinematic());
  EXPECT_FALSE(body.useGravity());
  EXPECT_EQ(body.mass(), 2.0f);

  kvtest::Events events;
  gate.AddComponent<kvtest::TriggerRecorder>(events, "gate").recordStay = false;
  // The capsule lies along z and reaches 0.9 ahead and behind, while the gate fills z 4.75 to
  // 5.25. At i = 16 the runner is at z 4, its front at 4.9, and enters; at i = 25 it is at 6.25,
  // its back at 5.35, and has left. Thirty steps leave room for the exit.
  for (int i = 0; i < 30; ++i) {
    runner.transform().SetPosition({0, 0.5f, 0.25f * static_cast<float>(i)});
    engine.Tick(0.02f);
  }
  EXPECT_EQ(events, (kvtest::Events{"gate.Enter(Runner)", "gate.Exit(Runner)"}));
}

}  // namespace
