#include "LocalEventServer.h"

#include <httplib.h>
#include <strings.h>

#include <mutex>
#include <stdexcept>
#include <thread>

namespace kv_reporting_test {

std::string PostedReport::Header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (::strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return {};
}

struct LocalEventServer::Impl {
  explicit Impl(const engine::testing::TestPki& pki)
      : server(pki.serverCertFile.c_str(), pki.serverKeyFile.c_str()) {}
  httplib::SSLServer server;
  std::thread thread;
  int port = 0;
  mutable std::mutex mutex;
  std::vector<PostedReport> received;
};

LocalEventServer::LocalEventServer(const engine::testing::TestPki& pki) : _impl(std::make_unique<Impl>(pki)) {
  httplib::SSLServer& server = _impl->server;
  if (!server.is_valid()) throw std::runtime_error("the event server rejected its certificate");
  // Without it every keep-alive request waits about 40 ms for Nagle's algorithm.
  server.set_tcp_nodelay(true);
  Impl* impl = _impl.get();
  const auto record = [impl](const httplib::Request& request, httplib::Response& response) {
    PostedReport report{request.path, request.body, {}};
    for (const auto& [name, value] : request.headers) report.headers.emplace_back(name, value);
    {
      std::lock_guard lock(impl->mutex);
      impl->received.push_back(std::move(report));
    }
    response.set_content("{}", "application/json");
  };
  server.Post("/api/installations/level_event_occured", record);
  server.Post("/api/installations/player_play_time", record);
  impl->port = server.bind_to_any_port("127.0.0.1");
  if (impl->port <= 0) throw std::runtime_error("the event server cannot bind");
  impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalEventServer::~LocalEventServer() {
  _impl->server.stop();
  _impl->thread.join();
}

std::string LocalEventServer::Address() const { return "https://127.0.0.1:" + std::to_string(_impl->port); }

std::vector<PostedReport> LocalEventServer::Received() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->received;
}

}  // namespace kv_reporting_test
