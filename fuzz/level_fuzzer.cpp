// libFuzzer target over the level loader: level files read with the game's own components, as
// the game and the level checker read them. Besides crashes and sanitizer reports it checks what
// loading promises: a file either loads or names at least one problem with its file.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/EngineComponents.h"
#include "fuzz/FuzzSupport.h"
#include "game/GameComponents.h"

namespace {

engine::AssetDatabase& Database() {
  static engine::AssetDatabase* db = [] {
    engine::Log::SetConsoleEnabled(false);
    engine::RegisterEngineComponents();
    Game::RegisterGameComponents(engine::ComponentRegistry::Global());
    return new engine::AssetDatabase(fuzz::ContentRoot());
  }();
  return *db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto level = Database().ParsePrefab(text, "levels/fuzz.json");
  if (!level && level.problems().front().file.empty() && level.problems().front().pointer.empty()) {
    fuzz::Fail("level_fuzzer", "a problem names neither the file nor a place in it", level.ErrorText());
  }
  return 0;
}
