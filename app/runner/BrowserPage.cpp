#include "app/runner/BrowserPage.h"

#include <emscripten.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/data/Json.h"
#include "engine/render/RenderService.h"
#include "engine/storage/BrowserStorage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/frame/DebugLevelResult.h"
#include "game/runner/Player.h"

namespace kelvor::app {
namespace {

int64_t g_frames = 0;

engine::GameObject* FindPath(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (size_t s = 0; s < engine::SceneManager::sceneCount(); ++s) {
    for (engine::GameObject* root : engine::SceneManager::GetSceneAt(s).GetRootGameObjects()) {
      if (root->name() != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (engine::Transform* t = root->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
  }
  return nullptr;
}

// Where a shown button is, in CSS pixels from the canvas's top left (as a tap would be aimed);
// null while it is hidden.
engine::JsonValue ButtonAt(std::string_view path) {
  engine::GameObject* object = FindPath(path);
  if (object == nullptr || !object->activeInHierarchy()) return engine::JsonValue(nullptr);
  auto* rect = object->GetComponent<engine::ui::RectTransform>();
  if (rect == nullptr) return engine::JsonValue(nullptr);
  const engine::Vector2 p = rect->screenPivot();
  const double ratio = emscripten_get_device_pixel_ratio();
  const double height = engine::render::RenderService::Get().screenHeight();
  engine::JsonValue at = engine::JsonValue::MakeArray();
  at.Push(engine::JsonValue(p.x / ratio));
  at.Push(engine::JsonValue((height - p.y) / ratio));
  return at;
}

std::string LabelText(std::string_view path) {
  engine::GameObject* object = FindPath(path);
  auto* text = object != nullptr ? object->GetComponent<engine::ui::Text>() : nullptr;
  return text != nullptr ? text->text : std::string();
}

}  // namespace

void BrowserPage::Notice(std::string_view what, std::string_view detail) {
  const std::string w(what), d(detail);
  EM_ASM({ if (Module.kvNotice) Module.kvNotice(UTF8ToString($0), UTF8ToString($1)); }, w.c_str(), d.c_str());
}

void BrowserPage::SetFrames(int64_t frames) { g_frames = frames; }

}  // namespace kelvor::app

// What the player sees, as JSON: frames run, the HUD's level text, whether a level is being
// played, the result panel's buttons, the runner's position on the track
// and whether the save is kept by the browser. The returned text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* kv_probe() {
  using namespace kelvor::app;
  static std::string text;
  engine::JsonValue probe = engine::JsonValue::MakeObject();
  probe.Add("frames", engine::JsonValue(static_cast<int64_t>(g_frames)));
  probe.Add("levelText", engine::JsonValue(LabelText("Game/UI/HUD/LevelText")));
  probe.Add("playing", engine::JsonValue(Game::Scripts::Managers::DebugLevelResult::CanFinish()));
  probe.Add("next", ButtonAt("Game/UI/WinPanel/Panel/NextButton"));
  probe.Add("restart", ButtonAt("Game/UI/GameOverPanel/Panel/RestartButton"));
  auto* runner = engine::FindObjectOfType<Game::Scripts::InGame::Player>();
  probe.Add("runnerX", runner != nullptr ? engine::JsonValue(runner->transform().position().x) : engine::JsonValue(nullptr));
  probe.Add("runnerZ", runner != nullptr ? engine::JsonValue(runner->transform().position().z) : engine::JsonValue(nullptr));
  probe.Add("storage", engine::JsonValue(engine::BrowserStorage::persistent() ? "browser" : "page"));
  text = engine::WriteJsonLine(probe);
  return text.c_str();
}
