// libFuzzer target over the replay (scripted touches) reader. Besides crashes and sanitizer
// reports it checks that a refused replay says why.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/input/ScriptedInput.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const engine::ScriptedInput::LoadResult loaded = engine::ScriptedInput::FromJson(text, "fuzz.json");
  if (!loaded.input && loaded.error.empty()) fuzz::Fail("replay_fuzzer", "a refused replay says nothing", std::string(text));
  return 0;
}
