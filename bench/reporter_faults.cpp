// What a misbehaving event server costs the game frame: the event and play-time reporters post
// through the engine's libcurl client to a local HTTPS server that is down, hangs, answers
// slowly, answers 500 or presents a certificate the game does not trust, beside a server that
// answers at once. Each frame records level events, loses and regains focus now and then (a
// play-time report each time) and ticks the engine; the reporters send a batch every game second.
// Reported per case: the worst and the mean frame, and the requests still open at the end. Target: the worst frame of every fault case
// within 1 ms of the healthy server's (the frame never waits on the network).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/CurlWebClient.h"
#include "engine/net/NetService.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Prefs.h"
#include "game/monetization/PublisherEvents.h"
#include "game/monetization/PublisherExtension.h"
#include "game/reporting/KelvorInGameEventManager.h"
#include "game/reporting/KelvorPlatformManager.h"
#include "game/reporting/KelvorPlatformSettings.h"
#include "sdk/Sdk.h"
#include "tests/engine/net/TestPki.h"

namespace {

using namespace std::chrono_literals;
using Game::GenericSystems::MonetizationSystems::PublisherEvents;
using Game::GenericSystems::MonetizationSystems::PublisherExtension;
using KelvorCore::Scripts::KelvorInGameEventManager;
using KelvorCore::Scripts::KelvorPlatformManager;
using KelvorCore::Scripts::KelvorPlatformSettings;

enum class Fault { None, Down, Hangs, Slow, Answers500, UntrustedCertificate };

engine::testing::TestPki& Pki() {
  static engine::testing::TestPki pki;
  return pki;
}

// A loopback port: refused (nothing listens), or accepted into the backlog and never served.
class RawPort {
 public:
  explicit RawPort(bool listen) {
    _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    if (listen) {
      ::listen(_socket, 256);
    } else {
      ::close(_socket);
      _socket = -1;
    }
  }
  ~RawPort() {
    if (_socket >= 0) ::close(_socket);
  }
  int port = 0;

 private:
  int _socket = -1;
};

// The event server with the test CA's certificate, answering after `delay` with `status`.
class HttpsServer {
 public:
  HttpsServer(int status, std::chrono::milliseconds delay)
      : _server(Pki().serverCertFile.c_str(), Pki().serverKeyFile.c_str()) {
    _server.set_tcp_nodelay(true);
    const auto answer = [status, delay](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(delay);
      response.status = status;
      response.set_content("{}", "application/json");
    };
    _server.Post("/api/installations/level_event_occured", answer);
    _server.Post("/api/installations/player_play_time", answer);
    port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~HttpsServer() {
    _server.stop();
    _thread.join();
  }
  int port = 0;

 private:
  httplib::SSLServer _server;
  std::thread _thread;
};

// Keeps the game thread on a core of its own: the local server's and the web client's TLS work
// would otherwise preempt it on a small machine and be counted as frame time, which on a phone
// (no server in the process) it is not. Threads started while `others` is in force (the server,
// the web client's worker) keep it.
class CoreSplit {
 public:
  CoreSplit() {
    CPU_ZERO(&_all);
    if (::sched_getaffinity(0, sizeof _all, &_all) != 0 || CPU_COUNT(&_all) < 2) return;
    CPU_ZERO(&_game);
    CPU_ZERO(&_others);
    bool first = true;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (!CPU_ISSET(cpu, &_all)) continue;
      CPU_SET(cpu, first ? &_game : &_others);
      first = false;
    }
    _split = true;
  }
  ~CoreSplit() { ::sched_setaffinity(0, sizeof _all, &_all); }
  void Others() {
    if (_split) ::sched_setaffinity(0, sizeof _others, &_others);
  }
  void Game() {
    if (_split) ::sched_setaffinity(0, sizeof _game, &_game);
  }

 private:
  cpu_set_t _all, _game, _others;
  bool _split = false;
};

void BM_ReporterFaults(benchmark::State& state) {
  CoreSplit cores;
  cores.Others();
  const auto fault = static_cast<Fault>(state.range(0));
  engine::Log::SetConsoleEnabled(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / ("kv-bench-faults-" + std::to_string(::getpid()));
  std::filesystem::create_directories(data);
  engine::DataFolder::SetOverride(data);
  engine::Prefs::ResetDefaultForTests();
  PublisherExtension::ResetForTests();
  PublisherEvents::ResetForTests();
  KelvorInGameEventManager::ResetForTests();

  std::unique_ptr<RawPort> raw;
  std::unique_ptr<HttpsServer> server;
  int port = 0;
  switch (fault) {
    case Fault::Down:
    case Fault::Hangs:
      raw = std::make_unique<RawPort>(fault == Fault::Hangs);
      port = raw->port;
      break;
    case Fault::Slow:
      server = std::make_unique<HttpsServer>(200, 300ms);
      port = server->port;
      break;
    case Fault::Answers500:
      server = std::make_unique<HttpsServer>(500, 0ms);
      port = server->port;
      break;
    case Fault::None:
    case Fault::UntrustedCertificate:
      server = std::make_unique<HttpsServer>(200, 0ms);
      port = server->port;
      break;
  }
  KelvorPlatformSettings settings;
  settings.eventServer = "https://127.0.0.1:" + std::to_string(port);
  settings.appId = "kelvor-runner";
  settings.authorizationKey = "c2VjcmV0OmtleQ==";
  KelvorPlatformSettings::SetCurrent(settings);

  double worst = 0;
  double total = 0;
  int64_t frames = 0;
  {
    engine::Engine engine;
    engine::CurlWebClientSettings web;
    web.caBundlePath = (fault == Fault::UntrustedCertificate ? Pki().otherCaFile : Pki().caFile).string();
    engine.EmplaceService<engine::NetService>(web);
    engine.EmplaceService<sdk::Sdk>();
    engine::GameObject::Create("Platform").AddComponent<KelvorPlatformManager>();
    cores.Game();
    int level = 1;
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      PublisherEvents::LevelStarted(level);
      if (frames % 10 == 9) {
        PublisherEvents::LevelCompleted(level++);
        engine.SendApplicationFocus(false);
        engine.SendApplicationFocus(true);
      }
      // A tenth of a game second per frame: a batch every ten frames.
      engine.Tick(0.1f);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      worst = std::max(worst, seconds);
      total += seconds;
      ++frames;
      // Real time between frames, as a running game has, so that answers (and failures) arrive
      // and are delivered during the run.
      std::this_thread::sleep_for(4ms);
    }
    // Evidence that the case did what it says: a hanging or slow server leaves requests open.
    if (auto* client = dynamic_cast<engine::CurlWebClient*>(&engine.GetService<engine::NetService>()->client())) {
      state.counters["open_requests"] = static_cast<double>(client->PendingCount());
    }
    engine.SendApplicationQuit();
  }
  state.counters["worst_frame_us"] = worst * 1e6;
  state.counters["mean_frame_us"] = frames > 0 ? total / static_cast<double>(frames) * 1e6 : 0;

  KelvorInGameEventManager::ResetForTests();
  KelvorPlatformSettings::SetCurrent({});
  PublisherExtension::ResetForTests();
  engine::Prefs::ResetDefaultForTests();
  engine::DataFolder::ResetForTests();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

}  // namespace

// 600 frames each, 4 ms apart: a minute of game time, sixty batches and sixty play-time reports.
BENCHMARK(BM_ReporterFaults)
    ->ArgName("fault")
    ->Arg(static_cast<int>(Fault::None))
    ->Arg(static_cast<int>(Fault::Down))
    ->Arg(static_cast<int>(Fault::Hangs))
    ->Arg(static_cast<int>(Fault::Slow))
    ->Arg(static_cast<int>(Fault::Answers500))
    ->Arg(static_cast<int>(Fault::UntrustedCertificate))
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
