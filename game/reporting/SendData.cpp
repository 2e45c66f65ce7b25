/*
 * Builds the report body in an ordered JSON object, since a plain nlohmann::json object would sort
 * its keys by name.
 */
#include "game/reporting/SendData.h"

#include <nlohmann/json.hpp>

namespace KelvorCore::Scripts {

std::string SendData::ToJson() const {
  nlohmann::ordered_json j = nlohmann::ordered_json::object();
  j["app_id"] = app_id;
  j["player_id"] = player_id;
  j["milli_seconds"] = milli_seconds;
  j["os_type"] = os_type;
  j["version"] = version;
  // The default error handler would throw on invalid UTF-8. Valid non-ASCII text is written
  // unescaped.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace KelvorCore::Scripts
