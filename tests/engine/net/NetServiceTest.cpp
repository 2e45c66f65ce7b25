/*
 * Sends one request to a local HTTPS server through the client of an engine service, then ticks
 * the engine by hand until the answer is there or a minute has passed.
 */
#include "engine/net/NetService.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "TestPki.h"
#include "TestServer.h"
#include "engine/core/Engine.h"

using namespace engine;
using namespace engine::testing;
using namespace std::chrono_literals;

TEST(NetService, AnswersArriveDuringTheFrame) {
  TestPki pki;
  TestHttpsServer server(pki);
  Engine engine;
  CurlWebClientSettings settings;
  settings.caBundlePath = pki.caFile.string();
  WebClient& client = engine.EmplaceService<NetService>(settings).client();

  // True only while Tick runs. The callback checks it, so an answer delivered from inside Send or
  // between two ticks fails the test.
  bool ticking = false;
  std::optional<WebResponse> response;
  client.Send({HttpMethod::Get, server.Url("/echo"), {}, ""}, [&](const WebResponse& r) {
    EXPECT_TRUE(ticking) << "delivered outside the frame";
    response = r;
  });
  const auto end = std::chrono::steady_clock::now() + 60s;
  while (!response && std::chrono::steady_clock::now() < end) {
    ticking = true;
    engine.Tick(1.0f / 60.0f);
    ticking = false;
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_TRUE(response.has_value());
  EXPECT_TRUE(response->ok());
  EXPECT_EQ(response->body, "echo:");
}
