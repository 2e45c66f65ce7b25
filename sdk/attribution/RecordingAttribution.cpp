/*
 * Checks a token's shape, then stores it if records are kept and logs it either way. A rejected
 * token leaves the list as it was.
 */
#include "sdk/attribution/RecordingAttribution.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace sdk {

namespace {
bool IsWellFormed(std::string_view token) {
  // Explicit ranges keep the test independent of the locale: "abc123" passes, while "Abc123" and
  // "abc12" do not.
  return token.size() == 6 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
         });
}
}  // namespace

void RecordingAttribution::TrackEvent(std::string_view token) {
  if (!IsWellFormed(token)) {
    engine::Log::Error("Attribution: malformed event token \"" + std::string(token) +
                       "\" (expected six lower-case letters or digits); event not tracked");
    return;
  }
  if (_keep) _tokens.emplace_back(token);
  engine::Log::Info("Attribution: tracked event " + std::string(token));
}

}  // namespace sdk
