#pragma once
// The game's way to talk to web services. The engine's client (CurlWebClient) sends on a worker
// thread; tests and other platforms put their own behind this interface.
#include "engine/net/WebRequest.h"

namespace engine {

class WebClient {
 public:
  virtual ~WebClient() = default;

  // Queues `request` and returns at once. `onDone` (optional) runs later on the main thread,
  // from DeliverCompleted, once, with the result or the reason there is none (callbacks still
  // pending when the client is destroyed never run); without it the request is fire-and-forget
  // and its result is dropped.
  virtual void Send(WebRequest request, WebCallback onDone = {}) = 0;

  // Runs the callbacks of every request finished since the last call. Call from the main
  // thread once per frame (NetService does it at frame start). A callback that throws leaves the
  // remaining results for the next call.
  virtual void DeliverCompleted() = 0;
};

}  // namespace engine
