#include "engine/net/NetService.h"

#include "engine/core/Assert.h"
#if defined(__EMSCRIPTEN__)
#include "engine/net/FetchWebClient.h"
#endif

namespace engine {
namespace {

std::unique_ptr<WebClient> PlatformClient([[maybe_unused]] const CurlWebClientSettings& settings) {
#if defined(__EMSCRIPTEN__)
  // In a page the browser does the transport and its TLS checks; curl's settings do not apply.
  return std::make_unique<FetchWebClient>();
#else
  return std::make_unique<CurlWebClient>(settings);
#endif
}

}  // namespace

NetService::NetService(const CurlWebClientSettings& settings) : _client(PlatformClient(settings)) {}

NetService::NetService(std::unique_ptr<WebClient> client) : _client(std::move(client)) {
  KV_ASSERT(_client != nullptr, "NetService needs a web client");
}

void NetService::OnFrameStart() { _client->DeliverCompleted(); }

}  // namespace engine
