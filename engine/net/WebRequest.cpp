/*
 * Gives the text form of a request's method, a log line for a request, and a header check that
 * reports the first problem as text. FetchWebClient passes the method name to the browser and
 * refuses a request whose check returns a message.
 */
#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Passing both end iterators makes different lengths unequal, so a mere prefix does not match. The
// unsigned char parameters keep tolower defined for bytes above 127.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

}  // namespace

const char* HttpMethodName(HttpMethod method) {
  switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
  }
  return "?";
}

std::string DescribeForLog(const WebRequest& request) {
  std::string line = std::string(HttpMethodName(request.method)) + " " + request.url;
  for (const WebHeader& header : request.headers) {
    line += " [" + header.name + ": ";
    line += EqualsIgnoringCase(header.name, "Authorization") ? "(redacted)" : header.value;
    line += "]";
  }
  if (request.method == HttpMethod::Post) line += " (" + std::to_string(request.body.size()) + " bytes)";
  return line;
}

std::string ValidateHeaders(const std::vector<WebHeader>& headers) {
  for (const WebHeader& header : headers) {
    const bool badName = header.name.empty() ||
                         header.name.find_first_of(":\r\n \t") != std::string::npos;
    // Not quoted: a whole "Authorization: Bearer ..." line passed as a name must not be logged.
    if (badName) return "invalid header name (empty, or with a colon, space or line break)";
    // The name has passed the check above and is quoted; the value stays out of the message.
    if (header.value.find_first_of("\r\n") != std::string::npos) {
      return "line break in the value of header '" + header.name + "'";
    }
  }
  return {};
}

}  // namespace engine
