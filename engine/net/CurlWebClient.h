#pragma once
// The engine's web client: libcurl on one worker thread that it owns, so that DNS, connects and
// TLS handshakes never run on the game thread. Certificate and host-name checks are always on.
// Send may be called from any thread; callbacks run where DeliverCompleted is called.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "engine/net/WebClient.h"

namespace engine {

struct CurlWebClientSettings {
  // PEM file of the certificate authorities to trust; empty uses the system's bundle.
  std::string caBundlePath;
  std::chrono::milliseconds connectTimeout{5000};
  // For the whole transfer, connect included.
  std::chrono::milliseconds totalTimeout{15000};
  // Requests waiting for a transfer slot. When it is full the oldest fire-and-forget request
  // gives way; with none of those, a new fire-and-forget request is dropped, and a new request
  // with a callback pushes out the oldest one with a callback (which is told so).
  size_t queueCapacity = 1000;
  // Transfers in flight at once on the worker.
  int maxConcurrentTransfers = 4;
};

class CurlWebClient final : public WebClient {
 public:
  explicit CurlWebClient(CurlWebClientSettings settings = {});
  // Stops the worker within a short bound, abandoning transfers still in flight (a server that
  // never answers does not hold it up). Pending callbacks are dropped.
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  void Send(WebRequest request, WebCallback onDone = {}) override;
  void DeliverCompleted() override;

  // Requests waiting for a transfer slot (not counting those in flight).
  size_t QueuedCount() const;
  // Requests not yet finished: queued or in flight. Lets an app give the last reports a moment
  // to arrive before it quits.
  size_t PendingCount() const;

 private:
  struct State;
  std::unique_ptr<State> _state;
};

}  // namespace engine
