// libFuzzer target over the stored settings (prefs.json) as the game reads them: from a file.
// Besides crashes and sanitizer reports it checks that an unreadable file is moved aside, never
// half-read, and that whatever the store then writes reads back without complaint.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/storage/Prefs.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFolder scratch;
  const std::filesystem::path& folder = scratch.Fresh();
  scratch.Write("prefs.json", std::string_view(reinterpret_cast<const char*>(data), size));
  const std::filesystem::path file = folder / "prefs.json";
  engine::LogCapture capture;
  {
    engine::Prefs prefs(file);
    prefs.HasKey("fuzz-marker");  // the first use reads the file
    const bool movedAside = !std::filesystem::exists(file);
    if (movedAside != (capture.Count(engine::LogLevel::Error) > 0)) {
      fuzz::Fail("settings_fuzzer", "a refused file must be moved aside and reported, a read one kept", "");
    }
    prefs.SetString("fuzz-marker", "x");
    if (!prefs.Save()) fuzz::Fail("settings_fuzzer", "the store cannot save", "");
  }
  capture.Clear();
  engine::Prefs reread(file);
  if (reread.GetString("fuzz-marker") != "x" || capture.Count(engine::LogLevel::Error) > 0) {
    fuzz::Fail("settings_fuzzer", "what the store wrote does not read back", "");
  }
  return 0;
}
