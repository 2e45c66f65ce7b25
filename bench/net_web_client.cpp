// What the web client costs the game thread per frame while the network misbehaves: every
// transfer slot hangs on a server that never answers and the request queue is full.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/net/CurlWebClient.h"

namespace {

// Connections land in the kernel's backlog and are never served.
class SilentListener {
 public:
  SilentListener() {
    _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(_socket, 64);
    url = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/events";
  }
  ~SilentListener() { ::close(_socket); }
  std::string url;

 private:
  int _socket = -1;
};

engine::WebRequest Event(const std::string& url) {
  return {engine::HttpMethod::Post, url, {{"Content-Type", "application/json"}, {"Authorization", "Bearer x"}},
          R"({"event":"level_complete","level":3})"};
}

// Worst frame: the whole full queue is searched for a fire-and-forget request, the oldest
// request is pushed out and its caller told at delivery.
void BM_FrameWithFullQueue(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  SilentListener silent;
  engine::CurlWebClient client;
  for (int i = 0; i < 1004; ++i) client.Send(Event(silent.url), [](const engine::WebResponse&) {});
  for (auto _ : state) {
    client.Send(Event(silent.url), [](const engine::WebResponse&) {});
    client.DeliverCompleted();
  }
  state.counters["queued"] = static_cast<double>(client.QueuedCount());
}
BENCHMARK(BM_FrameWithFullQueue)->Unit(benchmark::kMicrosecond);

// A frame that sends nothing and has nothing to collect: the fixed cost of the frame hook.
void BM_IdleFrame(benchmark::State& state) {
  engine::CurlWebClient client;
  for (auto _ : state) client.DeliverCompleted();
}
BENCHMARK(BM_IdleFrame);

}  // namespace

BENCHMARK_MAIN();
