/*
 * Turns a batch into its posted text; ordered_json keeps insertion order where plain json would
 * sort the keys, and the replace handler stops invalid UTF-8 from throwing.
 */
#include "game/reporting/KelvorInGameEventDto.h"

#include <nlohmann/json.hpp>

namespace KelvorCore::Scripts {

std::string KelvorInGameEventDto::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["AppId"] = AppId;
  j["UserId"] = UserId;
  j["Level"] = Level;
  j["OneTimeEvents"] = OneTimeEvents;
  j["SpanningEvents"] = SpanningEvents;
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace KelvorCore::Scripts
