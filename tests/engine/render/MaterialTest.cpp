/*
 * Pins down how a material stores named properties and how renderers hold it. Most checks work on
 * a bare Material without an engine; only the last test starts one, because it needs game objects.
 * Colours and floats are set by name and read back, both directly and through shortcuts such as
 * color() and fillAmount(), which must agree with the named values.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

using engine::Color;
using engine::render::Material;

namespace {

TEST(Material, DeclaresTheLitShaderColoursAndWhatIsSet) {
  Material m;
  EXPECT_TRUE(m.HasProperty("_BaseColor"));
  EXPECT_TRUE(m.HasProperty("_EmissionColor"));
  // A property without a declaration counts as absent until it is set, as the same query shows
  // after SetFloat below.
  EXPECT_FALSE(m.HasProperty("_fillAmount"));
  EXPECT_FALSE(m.HasProperty("_FillAmount"));
  EXPECT_EQ(m.GetColor("_BaseColor"), Color::white());
  EXPECT_EQ(m.GetColor("_EmissionColor"), Color::black());

  m.SetFloat("_fillAmount", 0.25f);
  m.SetColor("_RimColor", Color::red());
  m.SetFloat("_Glossiness", 0.7f);
  EXPECT_TRUE(m.HasProperty("_fillAmount"));
  EXPECT_TRUE(m.hasFill());
  EXPECT_FLOAT_EQ(m.fillAmount(), 0.25f);
  EXPECT_EQ(m.GetColor("_RimColor"), Color::red());
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.7f);

  m.SetColor("_BaseColor", Color::blue());
  EXPECT_EQ(m.color(), Color::blue());
  EXPECT_EQ(m.baseColor(), Color::blue());
}

TEST(Material, ColoursAndFloatsAreSeparateAndMissingOnesReadAsZero) {
  Material m;
  m.SetFloat("_BaseColor", 3.0f);  // a float of that name does not touch the colour
  EXPECT_EQ(m.GetColor("_BaseColor"), Color::white());
  EXPECT_FLOAT_EQ(m.GetFloat("_BaseColor"), 3.0f);
  EXPECT_EQ(m.GetColor("_Nothing"), Color::black());
  EXPECT_FLOAT_EQ(m.GetFloat("_Nothing"), 0.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("_fillAmount"), 0.0f);  // undeclared, although the shader has a default
}

TEST(Material, LerpMovesOnlyPropertiesAllThreeShare) {
  Material from, to, m;
  from.SetColor(Color(0, 0, 0, 1));
  to.SetColor(Color(1, 0.5f, 0, 1));
  from.SetFloat("_fillAmount", 0.0f);
  to.SetFloat("_fillAmount", 1.0f);
  from.SetFloat("_Only", 1.0f);
  to.SetFloat("_Only", 3.0f);
  // The 0.9 only declares the property here. Lerp overwrites it from the other two, so halfway
  // between 0 and 1 gives 0.5, with no trace of the old value.
  m.SetFloat("_fillAmount", 0.9f);

  m.Lerp(from, to, 0.5f);
  EXPECT_TRUE(Color::Approximately(m.color(), Color(0.5f, 0.25f, 0, 1)));
  EXPECT_FLOAT_EQ(m.fillAmount(), 0.5f);
  EXPECT_FALSE(m.HasProperty("_Only"));  // not declared here: not added

  // A factor of 7 acts as 1, so the colour stops at the end value and does not overshoot.
  m.Lerp(from, to, 7.0f);  // clamped
  EXPECT_TRUE(Color::Approximately(m.color(), to.color()));
}

TEST(Material, EachRendererOwnsItsMaterial) {
  engine::Engine engine;
  Material shared("Dough", Color::red());
  auto& a = engine::GameObject::Create("A").AddComponent<engine::render::MeshRenderer>(engine::render::MeshShape::Box(), shared);
  auto& b = engine::GameObject::Create("B").AddComponent<engine::render::MeshRenderer>();
  // One renderer gets the material through its constructor and the other through SetMaterial; both
  // must take a copy, so turning the first green leaves the second and the source red. The name is
  // copied too.
  b.SetMaterial(shared);
  a.material().SetColor(Color::green());
  EXPECT_EQ(a.material().color(), Color::green());
  EXPECT_EQ(b.material().color(), Color::red());
  EXPECT_EQ(shared.color(), Color::red());
  EXPECT_EQ(b.material().name(), "Dough");
}

}  // namespace
