#pragma once
// A web client that sends nothing: it keeps every request, in order, for the test to read, and
// answers requests that have a callback at the next DeliverCompleted with a set response. As the
// engine's client: keep a pointer, then hand it over with
//   engine.EmplaceService<engine::NetService>(std::move(client)).
#include <mutex>
#include <vector>

#include "engine/net/WebClient.h"

namespace engine::testing {

class RecordingWebClient : public WebClient {
 public:
  void Send(WebRequest request, WebCallback onDone = {}) override;
  void DeliverCompleted() override;

  // A copy of every request sent so far.
  std::vector<WebRequest> Requests() const;
  void Clear();
  // The answer handed to callbacks from now on (default: status 200, empty body).
  void SetAnswer(WebResponse answer);

 private:
  mutable std::mutex _mutex;
  std::vector<WebRequest> _requests;
  std::vector<WebCallback> _pending;
  WebResponse _answer{200, {}, {}, false};
};

}  // namespace engine::testing
