// libFuzzer target over the save file's reader. Besides crashes and sanitizer reports it checks
// what reading promises: a record read (repaired or not) writes a text that reads back as the
// same record with nothing to repair.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "fuzz/FuzzSupport.h"
#include "game/frame/ActiveSaveData.h"

using KelvorCore::Scripts::ActiveSaveData;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::vector<std::string> repaired;
  const std::optional<ActiveSaveData> record = ActiveSaveData::FromJson(text, error, &repaired);
  if (!record) {
    if (error.empty()) fuzz::Fail("save_fuzzer", "a refused save says nothing", std::string(text));
    return 0;
  }
  const std::string written = record->ToJson();
  const std::optional<ActiveSaveData> again = ActiveSaveData::FromJson(written, error, &repaired);
  if (!again) fuzz::Fail("save_fuzzer", "a written save does not read back", error + "\n" + written);
  if (!repaired.empty()) fuzz::Fail("save_fuzzer", "a written save needs repairs", repaired.front() + "\n" + written);
  if (!(*again == *record)) fuzz::Fail("save_fuzzer", "the round trip changed the record", written);
  return 0;
}
