#pragma once
// Puts the engine's web client into the frame: finished requests are delivered at frame start,
// before any game code runs. Install once: Engine::Instance().EmplaceService<NetService>().
#include <memory>

#include "engine/core/EngineService.h"
#include "engine/net/CurlWebClient.h"

namespace engine {

class NetService final : public EngineService {
 public:
  // A CurlWebClient with these settings (the browser build: a FetchWebClient).
  explicit NetService(const CurlWebClientSettings& settings = {});
  // Another client (a recording fake in tests, a browser backend); the service owns it.
  explicit NetService(std::unique_ptr<WebClient> client);

  void OnFrameStart() override;

  // The engine's client, alive as long as the engine. Transient reference: look it up again
  // rather than keeping it in an object that may outlive the engine.
  WebClient& client() { return *_client; }

 private:
  std::unique_ptr<WebClient> _client;
};

}  // namespace engine
