#pragma once
// The event server on 127.0.0.1 over HTTPS with the test CA's certificate: answers 200 to posts
// on the two report paths and records them.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/TestPki.h"

namespace kv_reporting_test {

struct PostedReport {
  std::string path;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // The value of the first header of that name (any letter case), or empty.
  std::string Header(const std::string& name) const;
};

class LocalEventServer {
 public:
  explicit LocalEventServer(const engine::testing::TestPki& pki);
  ~LocalEventServer();
  LocalEventServer(const LocalEventServer&) = delete;
  LocalEventServer& operator=(const LocalEventServer&) = delete;

  // "https://127.0.0.1:<port>"
  std::string Address() const;
  std::vector<PostedReport> Received() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> _impl;
};

}  // namespace kv_reporting_test
