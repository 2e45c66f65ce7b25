#pragma once
// The browser build's web client: the page's own fetch (emscripten_fetch). The browser sends it
// off the game's thread and applies its rules itself: TLS with certificate checks, CORS, mixed
// content. Callbacks run where DeliverCompleted is called (NetService: at frame start).
#include <chrono>
#include <cstddef>
#include <memory>

#include "engine/net/WebClient.h"

namespace engine {

struct FetchWebClientSettings {
  std::chrono::milliseconds totalTimeout{15000};
  // Requests in flight at once; past this a fire-and-forget request is dropped and a request
  // with a callback is answered at once with a transport error.
  size_t maxInFlight = 32;
};

class FetchWebClient final : public WebClient {
 public:
  explicit FetchWebClient(FetchWebClientSettings settings = {});
  // Transfers still in flight finish in the browser; their callbacks never run.
  ~FetchWebClient() override;
  FetchWebClient(const FetchWebClient&) = delete;
  FetchWebClient& operator=(const FetchWebClient&) = delete;

  void Send(WebRequest request, WebCallback onDone = {}) override;
  void DeliverCompleted() override;

  // Requests not yet finished.
  size_t PendingCount() const;

  struct State;

 private:
  std::shared_ptr<State> _state;
};

}  // namespace engine
