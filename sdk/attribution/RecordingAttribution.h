#pragma once
// Attribution that records each tracked token (and logs it at info level) instead of reporting
// it. A malformed token is rejected with an error, as the service does, and not recorded.
#include <string>
#include <vector>

#include "sdk/attribution/Attribution.h"

namespace sdk {

class RecordingAttribution : public Attribution {
 public:
  void TrackEvent(std::string_view token) override;

  // Transient: invalidated by the next tracked event.
  const std::vector<std::string>& TrackedTokens() const { return _tokens; }
  void Clear() { _tokens.clear(); }
  // Off: tokens are only logged (what a long session wants).
  void KeepRecords(bool keep) { _keep = keep; }

 private:
  bool _keep = true;
  std::vector<std::string> _tokens;
};

}  // namespace sdk
