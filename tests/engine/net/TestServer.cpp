/*
 * Runs an HTTPS server on a thread of its own and supplies bare loopback sockets for peers that
 * hang or refuse. Each handler records its request under the mutex before it answers and signals
 * the condition variable. The test thread waits on that variable for requests to arrive, and
 * Release uses the same one to let held handlers go on.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace engine::testing {
namespace {

// The port in the address stays zero, which lets the kernel choose a free one; getsockname then
// reads back the choice. The caller owns the returned descriptor.
int BoundSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

}  // namespace

std::string ReceivedRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    // The sizes are compared first because strncasecmp looks at no more than the given length:
    // "X-I" would otherwise match "X-Id".
    if (key.size() == name.size() && ::strncasecmp(key.data(), name.data(), name.size()) == 0) return value;
  }
  return {};
}

struct TestHttpsServer::Impl {
  explicit Impl(const TestPki& pki) : server(pki.serverCertFile.c_str(), pki.serverKeyFile.c_str()) {}
  httplib::SSLServer server;
  std::thread thread;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<ReceivedRequest> received;
  bool released = false;

  void Record(const httplib::Request& request) {
    // The copy is made before locking, so the mutex is held only to append it.
    ReceivedRequest copy{request.method, request.path, request.body, {}};
    for (const auto& [name, value] : request.headers) copy.headers.emplace_back(name, value);
    std::lock_guard lock(mutex);
    received.push_back(std::move(copy));
    changed.notify_all();
  }
};

TestHttpsServer::TestHttpsServer(const TestPki& pki) : _impl(std::make_unique<Impl>(pki)) {
  httplib::SSLServer& server = _impl->server;
  if (!server.is_valid()) throw std::runtime_error("the test server rejected its certificate");
  // Without it every keep-alive request waits about 40 ms for Nagle's algorithm.
  server.set_tcp_nodelay(true);
  // Handlers keep this raw pointer. It stays valid because the destructor joins the server thread
  // before the Impl is freed.
  Impl* impl = _impl.get();
  const auto echo = [impl](const httplib::Request& request, httplib::Response& response) {
    impl->Record(request);
    response.set_content("echo:" + request.body, "text/plain");
  };
  server.Get("/echo", echo);
  server.Post("/echo", echo);
  const auto status = [impl](const httplib::Request& request, httplib::Response& response) {
    impl->Record(request);
    response.status = std::stoi(request.matches[1]);
    response.set_content("status " + std::string(request.matches[1]), "text/plain");
  };
  server.Get(R"(/status/(\d+))", status);
  server.Post(R"(/status/(\d+))", status);
  const auto hold = [impl](const httplib::Request& request, httplib::Response& response) {
    // Recorded before the wait, so WaitForRequests can see a request that is still being held.
    impl->Record(request);
    std::unique_lock lock(impl->mutex);
    // The flag is never set back, so a request to this route after Release() is answered at once.
    impl->changed.wait(lock, [impl] { return impl->released; });
    response.set_content("held", "text/plain");
  };
  server.Get("/hold", hold);
  server.Post("/hold", hold);

  // Binding happens here, before the thread starts, so the port is known by the time Url() can be
  // called.
  _port = server.bind_to_any_port("127.0.0.1");
  if (_port <= 0) throw std::runtime_error("the test server cannot bind");
  _impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpsServer::~TestHttpsServer() {
  // Must come before stop and join: a handler still waiting for the flag would keep the server
  // thread from ending.
  Release();
  _impl->server.stop();
  _impl->thread.join();
}

std::string TestHttpsServer::Url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

std::vector<ReceivedRequest> TestHttpsServer::Received() const {
  std::lock_guard lock(_impl->mutex);
  return _impl->received;
}

bool TestHttpsServer::WaitForRequests(size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(_impl->mutex);
  // The count runs from the server's start, not from this call, so requests that came earlier
  // satisfy it at once.
  return _impl->changed.wait_for(lock, timeout, [&] { return _impl->received.size() >= count; });
}

void TestHttpsServer::Release() {
  std::lock_guard lock(_impl->mutex);
  _impl->released = true;
  _impl->changed.notify_all();
}

SilentListener::SilentListener() {
  _socket = BoundSocket(_port);
  ::listen(_socket, 256);
}

SilentListener::~SilentListener() { ::close(_socket); }

std::string SilentListener::Url(std::string_view path) const {
  return "https://127.0.0.1:" + std::to_string(_port) + std::string(path);
}

int ClosedPort() {
  int port = 0;
  ::close(BoundSocket(port));
  return port;
}

}  // namespace engine::testing
