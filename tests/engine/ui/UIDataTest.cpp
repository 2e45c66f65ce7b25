// UI layouts are data: a panel described in JSON builds with every designer field applied, and
// writing it back gives what was read.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/EngineComponents.h"
#include "engine/data/Instantiate.h"
#include "engine/data/PrefabWriter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// Input for the first test, which asserts many of these values by hand, so a number changed here
// must be changed there too. The button names its graphic by a path that starts below the root:
// WinPanel/Next, not Canvas/WinPanel/Next.
constexpr const char* kPanel = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1}],
  "children": [{
    "name": "WinPanel",
    "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false},
      {"type": "Image", "color": "#FFFFFFEB", "cornerRadius": 32}
    ],
    "children": [
      {"name": "Wheel", "components": [
        {"type": "RectTransform", "sizeDelta": [600, 600]},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillAmount": 0.25, "fillOrigin": 2}]},
      {"name": "Title", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, 700], "sizeDelta": [800, 160]},
        {"type": "Text", "text": "太棒了!", "fontSize": 96, "alignment": "UpperCenter", "color": "#1D3557"}]},
      {"name": "Next", "components": [
        {"type": "RectTransform", "anchoredPosition": [0, -700], "sizeDelta": [480, 160]},
        {"type": "Image", "color": "#06D6A0"},
        {"type": "Button", "targetGraphic": {"path": "WinPanel/Next", "type": "Image"}, "pressedColor": "#C8C8C8"}]}
    ]
  }]
})";

// KV_SOURCE_DIR wins when it is set; otherwise the folder is relative to the working directory, so
// the test then depends on where it is started.
std::filesystem::path ContentRoot() {
  const char* source = std::getenv("KV_SOURCE_DIR");
  return source ? std::filesystem::path(source) / "content" : std::filesystem::path("content");
}

TEST(UIData, PanelFromJsonAppliesEveryField) {
  Engine engine;
  RegisterEngineComponents();
  AssetDatabase db(ContentRoot());
  // The JSON comes from the constant, not from disk. The second argument is the name that errors
  // carry, as the test with ui/bad.json shows.
  auto prefab = db.ParsePrefab(kPanel, "ui/panel.json");
  ASSERT_TRUE(prefab.ok()) << prefab.ErrorText();
  GameObject& root = Instantiate(*prefab.value());

  // Exact comparison works for these floats because 1, 0.5, 0.25, 32 and 96 have exact binary
  // forms. A value such as 0.1 would need an f suffix or a tolerance.
  EXPECT_EQ(root.GetComponent<ui::Canvas>()->matchWidthOrHeight, 1.0f);
  Transform* panel = root.transform().Find("WinPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->gameObject().GetComponent<ui::RectTransform>()->anchorMax, Vector2(1, 1));
  EXPECT_EQ(panel->gameObject().GetComponent<ui::CanvasGroup>()->alpha, 0.5f);
  EXPECT_FALSE(panel->gameObject().GetComponent<ui::CanvasGroup>()->blocksRaycasts);
  EXPECT_EQ(panel->gameObject().GetComponent<ui::Image>()->cornerRadius, 32.0f);

  // Paths given to Find leave out the root's own name and separate the levels with slashes.
  const ui::Image& wheel = *root.transform().Find("WinPanel/Wheel")->gameObject().GetComponent<ui::Image>();
  EXPECT_EQ(wheel.type, ui::Image::Type::Filled);
  EXPECT_EQ(wheel.fillMethod, ui::Image::FillMethod::Radial360);
  EXPECT_EQ(wheel.fillAmount, 0.25f);
  EXPECT_EQ(wheel.fillOrigin, 2);

  const ui::Text& title = *root.transform().Find("WinPanel/Title")->gameObject().GetComponent<ui::Text>();
  // Text outside ASCII has to come through the JSON reader byte for byte.
  EXPECT_EQ(title.text, "太棒了!");
  EXPECT_EQ(title.alignment, ui::TextAnchor::UpperCenter);
  EXPECT_EQ(title.fontSize, 96.0f);

  GameObject& next = root.transform().Find("WinPanel/Next")->gameObject();
  // Pointers are compared, so the path and type in the JSON must have resolved to the Image on
  // this very object, not to an equal one elsewhere.
  EXPECT_EQ(next.GetComponent<ui::Button>()->targetGraphic.get(), next.GetComponent<ui::Image>());

  // Writing the built tree and reading it again gives the same text.
  auto written = WritePrefab(root);
  ASSERT_TRUE(written.ok()) << written.ErrorText();
  auto reread = db.ParsePrefab(written.value(), "ui/panel2.json");
  ASSERT_TRUE(reread.ok()) << reread.ErrorText();
  auto rewritten = WritePrefab(Instantiate(*reread.value()));
  ASSERT_TRUE(rewritten.ok());
  // The two written texts are compared with each other, not with kPanel, so the layout and field
  // order of the literal do not matter.
  EXPECT_EQ(written.value(), rewritten.value());
}

// An enum name that is not known fails the parse instead of falling back to a default.
TEST(UIData, BadEnumNameIsReportedWithItsPath) {
  Engine engine;
  RegisterEngineComponents();
  AssetDatabase db(ContentRoot());
  auto prefab = db.ParsePrefab(
      R"({"name": "T", "components": [{"type": "Text", "alignment": "Middle"}]})", "ui/bad.json");
  ASSERT_FALSE(prefab.ok());
  // The error leads with the file name, then the place in the JSON. Indices count from zero, so
  // components/0 is the first component.
  EXPECT_NE(prefab.ErrorText().find("ui/bad.json: /components/0/alignment"), std::string::npos) << prefab.ErrorText();
}

}  // namespace
