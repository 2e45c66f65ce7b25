#pragma once
// Posts a JSON body to a path of the configured event server through the engine's web client
// (the running engine's NetService, added with default settings when the app has none), without
// waiting: the answer is not read. Main thread only.
#include <string>
#include <string_view>

namespace KelvorCore::Scripts::detail {

// False, with a warning the first time, when there is no event server or no running engine; the
// body is then dropped.
bool PostToEventServer(std::string_view path, std::string_view authorizationKey, std::string body);

}  // namespace KelvorCore::Scripts::detail
