#pragma once
// Throw-away certificates for the local HTTPS server: a test CA, a server certificate it signed
// for 127.0.0.1, and an unrelated CA that must not be trusted for that server. PEM files in a
// temporary folder that lives as long as the object.
#include <filesystem>

namespace engine::testing {

class TestPki {
 public:
  TestPki();
  ~TestPki();
  TestPki(const TestPki&) = delete;
  TestPki& operator=(const TestPki&) = delete;

  std::filesystem::path caFile;
  std::filesystem::path otherCaFile;
  std::filesystem::path serverCertFile;
  std::filesystem::path serverKeyFile;

 private:
  std::filesystem::path _folder;
};

}  // namespace engine::testing
