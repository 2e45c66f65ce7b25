#pragma once
// Local servers for the web client's tests, on 127.0.0.1 with a free port.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "TestPki.h"

namespace engine::testing {

struct ReceivedRequest {
  std::string method;
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // The value of the first header of that name (any letter case), or empty.
  std::string Header(std::string_view name) const;
};

// An HTTPS server that records every request. Routes:
//   /echo        200, the body "echo:" followed by the request body
//   /status/N    status N, the body "status N"
//   /hold        waits until Release() (or destruction), then 200 "held"
class TestHttpsServer {
 public:
  explicit TestHttpsServer(const TestPki& pki);
  ~TestHttpsServer();
  TestHttpsServer(const TestHttpsServer&) = delete;
  TestHttpsServer& operator=(const TestHttpsServer&) = delete;

  int port() const { return _port; }
  // "https://127.0.0.1:<port><path>"
  std::string Url(std::string_view path) const;
  std::vector<ReceivedRequest> Received() const;
  bool WaitForRequests(size_t count, std::chrono::milliseconds timeout) const;
  void Release();

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
  int _port = 0;
};

// Accepts TCP connections into the kernel's backlog and never reads or answers: the TLS
// handshake of every client hangs.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  std::string Url(std::string_view path) const;

 private:
  int _socket = -1;
  int _port = 0;
};

// A port on 127.0.0.1 where nothing listens (connections are refused).
int ClosedPort();

}  // namespace engine::testing
