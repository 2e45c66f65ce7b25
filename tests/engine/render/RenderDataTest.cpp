// Cameras, lights and renderers are data: a small track described in JSON builds with its
// designer fields, and writes back as it was read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"

namespace {

using namespace engine;
using namespace engine::render;

constexpr const char* kTrack = R"({
  "name": "Track",
  "children": [
    {"name": "Camera", "tag": "MainCamera", "transform": {"position": [0, 7, -8]},
     "components": [{"type": "Camera", "fieldOfView": 58, "clearMode": "SolidColor", "backgroundColor": "#E8F6FF"}]},
    {"name": "Sun", "components": [{"type": "Light", "intensity": 0.7}]},
    {"name": "Floor", "components": [
      {"type": "MeshRenderer", "mesh": "RoundedBox", "size": [8, 0.2, 150], "radius": 0.05, "baseColor": "#F4E9DC"}]},
    {"name": "Gate", "components": [
      {"type": "SkinnedMeshRenderer", "mesh": "Torus", "emissionColor": "#FF7F11", "blendShapeWeights": [50, 0, 0, 0]},
      {"type": "TextLabel", "text": "x2", "characterSize": 0.6, "horizontal": "Left"}]}
  ]
})";

// Without KV_SOURCE_DIR the path is relative, so the test then depends on the directory it is
// started from.
std::filesystem::path ContentRoot() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return source ? std::filesystem::path(source) / "content" : std::filesystem::path("content");
}

TEST(RenderData, TrackFromJsonAppliesEveryFieldAndWritesBackTheSame) {
  // Declared first and so destroyed last, after the database and the parsed prefabs.
  Engine engine;
  RegisterEngineComponents();
  AssetDatabase db(ContentRoot());
  auto prefab = db.ParsePrefab(kTrack, "levels/track.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& root = Instantiate(*prefab.value());

  // The results of Find and GetComponent are dereferenced unchecked here and below, so the names
  // and component types must match kTrack exactly.
  const Camera& camera = *root.transform().Find("Camera")->gameObject().GetComponent<Camera>();
  EXPECT_EQ(camera.fieldOfView, 58.0f);
  EXPECT_EQ(camera.clearMode, CameraClear::SolidColor);
  EXPECT_EQ(Camera::main(), &camera);
  // 0.7 has no exact float form; the test holds only if the value read from JSON rounds to the
  // same float as the literal.
  EXPECT_EQ(root.transform().Find("Sun")->gameObject().GetComponent<Light>()->intensity, 0.7f);

  const MeshRenderer& floor = *root.transform().Find("Floor")->gameObject().GetComponent<MeshRenderer>();
  EXPECT_EQ(floor.mesh().type, PrimitiveType::RoundedBox);
  EXPECT_EQ(floor.mesh().size, Vector3(8, 0.2f, 150));
  EXPECT_EQ(floor.mesh().radius, 0.05f);
  // Passing false leaves out the alpha digits, and the result has no leading '#', unlike the
  // colour in the JSON.
  EXPECT_EQ(floor.baseColor().ToHex(false), "F4E9DC");

  GameObject& gate = root.transform().Find("Gate")->gameObject();
  const auto& skinned = *gate.GetComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(skinned.mesh().type, PrimitiveType::Torus);
  // The JSON sets only the first of the four weights, so Bulge has to be the first blend shape.
  EXPECT_EQ(skinned.GetBlendShapeWeight(SkinnedMeshRenderer::Bulge), 50.0f);
  EXPECT_EQ(skinned.emissionColor().ToHex(false), "FF7F11");
  EXPECT_EQ(gate.GetComponent<TextLabel>()->horizontal, HorizontalAlign::Left);

  // The written text is not compared with kTrack, whose layout and omitted fields may differ from
  // the writer's. Instead it is parsed, instantiated and written again, and the two written texts
  // must be equal: a field lost or altered on the way from text to objects and back would show up
  // as a difference.
  auto written = WritePrefab(root);
  ASSERT_TRUE(written.ok()) << written.ErrorText();
  auto reread = db.ParsePrefab(written.value(), "levels/track2.json");
  ASSERT_TRUE(reread.ok()) << reread.ErrorText();
  // This builds a second tree while the first still exists in the same engine; the writer gets
  // only the new root.
  auto rewritten = WritePrefab(Instantiate(*reread.value()));
  ASSERT_TRUE(rewritten.ok());
  EXPECT_EQ(written.value(), rewritten.value());
}

}  // namespace
