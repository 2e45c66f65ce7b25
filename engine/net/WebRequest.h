#pragma once
// What a web request sends and what comes back. Plain values: copy or move them freely.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Post };

struct WebHeader {
  std::string name;
  std::string value;
};

struct WebRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // http:// or https://
  std::vector<WebHeader> headers;
  std::string body;  // sent with POST; set a Content-Type header to go with it
};

struct WebResponse {
  long statusCode = 0;  // the HTTP status; 0 when no answer arrived
  std::string body;
  // Why no answer arrived (DNS, connect, TLS, timeout, dropped from the queue, shut down, bad
  // request); empty whenever the server answered, whatever the status.
  std::string error;
  bool transportError = false;
  // The server answered with a 2xx status.
  bool ok() const { return !transportError && statusCode >= 200 && statusCode < 300; }
};

// Runs on the main thread, inside WebClient::DeliverCompleted. Capture Ref<T> handles rather
// than raw pointers: the object that asked may be gone by the time the answer arrives.
using WebCallback = std::function<void(const WebResponse&)>;

const char* HttpMethodName(HttpMethod method);

// One line for the debug log: method, URL and headers, with the value of every Authorization
// header (any letter case) replaced so that credentials never reach a log file.
std::string DescribeForLog(const WebRequest& request);

// Empty when every header can be sent as it is; otherwise why not (a line break in a value
// would let it smuggle extra headers into the request).
std::string ValidateHeaders(const std::vector<WebHeader>& headers);

}  // namespace engine
