/*
 * Gives each review error fixed text for log lines, with "unknown" for a value outside the
 * enumerators.
 */
#include "sdk/review/StoreReview.h"

namespace sdk {

std::string_view ReviewErrorName(ReviewError error) {
  switch (error) {
    case ReviewError::None:
      return "none";
    case ReviewError::StoreUnavailable:
      return "store unavailable";
    case ReviewError::InvalidRequest:
      return "invalid request";
    case ReviewError::Internal:
      return "internal error";
  }
  return "unknown";
}

}  // namespace sdk
