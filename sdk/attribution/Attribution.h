#pragma once
// The install-attribution package: tracks milestone events, each named by the token the
// attribution service assigned to it. Main thread only.
#include <string_view>

namespace sdk {

class Attribution {
 public:
  virtual ~Attribution() = default;
  // `token` is six lower-case letters or digits; the package rejects anything else.
  virtual void TrackEvent(std::string_view token) = 0;
};

}  // namespace sdk
