// libFuzzer target over a remote-settings layer. Besides crashes and sanitizer reports it checks
// that a refused layer adds nothing: no key of it is ever answered.
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "sdk/remote/LayeredRemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  static constexpr std::string_view kKeys[] = {"", "a", "v0_rate_us", "mt_delay_first_loading_duration",
                                               "v0_upgrade_price_data", "v0_enable_com_manager", "v1_swerve_speed"};
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sdk::LayeredRemoteConfig remote({});
  const bool added = remote.AddLayer("fuzz.json", text);
  for (std::string_view key : kKeys) {
    const int32_t i = remote.GetInt(key, -7);
    const float f = remote.GetFloat(key, -7.0f);
    const bool b = remote.GetBool(key, true);
    const std::string s = remote.GetString(key, "-7");
    remote.GetLong(key, -7);
    if (!added && (i != -7 || f != -7.0f || !b || s != "-7")) {
      fuzz::Fail("remote_fuzzer", "a refused layer answered a key", std::string(text));
    }
  }
  return 0;
}
