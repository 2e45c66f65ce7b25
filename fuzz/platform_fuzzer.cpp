// libFuzzer target over the platform settings (platform.json) and the event-server address.
// Besides crashes and sanitizer reports it checks that an accepted server address is a plain
// https address: no credentials, no query or fragment, no spaces, not over-long.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "game/reporting/KelvorPlatformSettings.h"

using KelvorCore::Scripts::KelvorPlatformSettings;

namespace {

void CheckServer(const std::string& server, std::string_view input) {
  if (server.empty()) return;
  const bool plain = server.rfind("https://", 0) == 0 && server.size() <= 2048 &&
                     server.find_first_of("@?# \t\r\n") == std::string::npos && server.back() != '/';
  if (!plain) fuzz::Fail("platform_fuzzer", "an unsafe server address was accepted", server + "\n" + std::string(input));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::ScratchFolder scratch;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path& folder = scratch.Fresh();
  scratch.Write(KelvorPlatformSettings::kFileName, text);
  CheckServer(KelvorPlatformSettings::Load({{}, folder, ""}).eventServer, text);
  CheckServer(KelvorPlatformSettings::Load({{}, {}, std::string(text)}).eventServer, text);
  return 0;
}
