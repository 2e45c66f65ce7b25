#include "engine/net/NetService.h"

#include "engine/core/Assert.h"

namespace engine {

NetService::NetService(const CurlWebClientSettings& settings)
    : _client(std::make_unique<CurlWebClient>(settings)) {}

NetService::NetService(std::unique_ptr<WebClient> client) : _client(std::move(client)) {
  KV_ASSERT(_client != nullptr, "NetService needs a web client");
}

void NetService::OnFrameStart() { _client->DeliverCompleted(); }

}  // namespace engine
