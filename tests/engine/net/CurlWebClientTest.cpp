#include "engine/net/CurlWebClient.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

#include "TestPki.h"
#include "TestServer.h"
#include "engine/core/Log.h"

using namespace engine;
using namespace engine::testing;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

class CurlWebClientTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { pki = new TestPki(); }
  static void TearDownTestSuite() {
    delete pki;
    pki = nullptr;
  }

  static CurlWebClientSettings Trusting() {
    CurlWebClientSettings settings;
    settings.caBundlePath = pki->caFile.string();
    return settings;
  }

  // Plays frames (DeliverCompleted, then a short sleep) until `done` or the timeout. Notes
  // whether callbacks ran inside DeliverCompleted, the only place they may run.
  bool PlayFramesUntil(WebClient& client, const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = 60s) {
    const auto end = Clock::now() + timeout;
    while (Clock::now() < end) {
      delivering = true;
      client.DeliverCompleted();
      delivering = false;
      if (done()) return true;
      std::this_thread::sleep_for(1ms);
    }
    return false;
  }

  // A callback that keeps the response and checks where it was called.
  WebCallback Keep(std::optional<WebResponse>& slot) {
    return [this, &slot, mainThread = std::this_thread::get_id()](const WebResponse& response) {
      EXPECT_TRUE(delivering) << "callback ran outside DeliverCompleted";
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      EXPECT_FALSE(slot.has_value()) << "callback ran twice";
      slot = response;
    };
  }

  static inline TestPki* pki = nullptr;
  bool delivering = false;
};

}  // namespace

TEST_F(CurlWebClientTest, RequestsArriveAsSentAndAnswersComeBackOnTheMainThread) {
  TestHttpsServer server(*pki);
  CurlWebClient client(Trusting());
  // Over 1 KiB, so libcurl would otherwise wait for "100 Continue".
  const std::string bigJson = "{\"name\":\"\xe8\xb7\x91\",\"pad\":\"" + std::string(5000, 'x') + "\"}";
  const struct {
    const char* name;
    WebRequest request;
    long status;
    std::string body;
  } cases[] = {
      {"get with headers",
       {HttpMethod::Get, server.Url("/echo"), {{"X-Game", "kelvor"}, {"Authorization", "Bearer abc"}}, ""},
       200,
       "echo:"},
      {"post json",
       {HttpMethod::Post, server.Url("/echo"), {{"Content-Type", "application/json"}}, bigJson},
       200,
       "echo:" + bigJson},
      {"empty post", {HttpMethod::Post, server.Url("/echo"), {{"Content-Type", "text/plain"}}, ""}, 200, "echo:"},
      {"error status is an answer", {HttpMethod::Post, server.Url("/status/404"), {}, "x"}, 404, "status 404"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    std::optional<WebResponse> response;
    client.Send(c.request, Keep(response));
    ASSERT_TRUE(PlayFramesUntil(client, [&] { return response.has_value(); }));
    EXPECT_EQ(response->statusCode, c.status);
    EXPECT_EQ(response->body, c.body);
    EXPECT_FALSE(response->transportError);
    EXPECT_EQ(response->error, "");
    EXPECT_EQ(response->ok(), c.status == 200);

    const std::vector<ReceivedRequest> received = server.Received();
    ASSERT_EQ(received.size(), i + 1);
    const ReceivedRequest& got = received.back();
    EXPECT_EQ(got.method, HttpMethodName(c.request.method));
    EXPECT_EQ(got.body, c.request.body);
    for (const WebHeader& header : c.request.headers) EXPECT_EQ(got.Header(header.name), header.value) << header.name;
  }
}

TEST_F(CurlWebClientTest, CertificateProblemsFailCleanly) {
  TestHttpsServer server(*pki);
  CurlWebClientSettings otherCa;
  otherCa.caBundlePath = pki->otherCaFile.string();
  const struct {
    const char* name;
    CurlWebClientSettings settings;
    std::string url;
  } cases[] = {
      {"a CA with the same name but another key", otherCa, server.Url("/echo")},
      {"only the system's CAs", CurlWebClientSettings{}, server.Url("/echo")},
      {"a name the certificate does not cover", Trusting(),
       "https://localhost:" + std::to_string(server.port()) + "/echo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CurlWebClient client(c.settings);
    std::optional<WebResponse> response;
    client.Send({HttpMethod::Post, c.url, {}, "secret payload"}, Keep(response));
    ASSERT_TRUE(PlayFramesUntil(client, [&] { return response.has_value(); }));
    EXPECT_TRUE(response->transportError);
    EXPECT_FALSE(response->ok());
    EXPECT_EQ(response->statusCode, 0);
    EXPECT_FALSE(response->error.empty());
    EXPECT_EQ(response->body, "");
  }
  EXPECT_TRUE(server.Received().empty()) << "a request went through an untrusted connection";
}

// Handing requests over and collecting answers never waits for the network: a stalled frame
// would last as long as the hanging server, which here is longer than the timeouts (ten
// minutes). The sub-millisecond cost itself is measured by bench/net_web_client.cpp; this test
// only tells waiting from working, so its bounds are seconds: a loaded machine can hold any
// thread off its core for a good part of a second.
TEST_F(CurlWebClientTest, HangingServerDoesNotStallFrames) {
  SilentListener silent;
  CurlWebClientSettings settings = Trusting();
  settings.connectTimeout = 10min;
  settings.totalTimeout = 10min;
  settings.maxConcurrentTransfers = 64;  // all of them in flight, hanging at once
  auto client = std::make_unique<CurlWebClient>(settings);
  int delivered = 0;
  Clock::duration slowest{};
  for (int frame = 0; frame < 150; ++frame) {
    const auto start = Clock::now();
    if (frame < 50) {
      client->Send({HttpMethod::Post, silent.Url("/events"), {{"Content-Type", "application/json"}}, "{}"},
                   [&](const WebResponse&) { ++delivered; });
    }
    client->DeliverCompleted();
    slowest = std::max(slowest, Clock::now() - start);
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_LT(slowest, 5s) << std::chrono::duration<double, std::micro>(slowest).count() << " us";
  EXPECT_EQ(delivered, 0);
  EXPECT_EQ(client->QueuedCount(), 0u) << "the requests are not all in flight";
  EXPECT_EQ(client->PendingCount(), 50u) << "in-flight requests are still pending";

  const auto start = Clock::now();
  client.reset();
  EXPECT_LT(Clock::now() - start, 30s) << "shutdown waited for the hanging server";
  EXPECT_EQ(delivered, 0);
}

// Only the total timeout can end this request: the connect timeout is far longer and the server
// never answers. The upper bound only catches a request that never ends.
TEST_F(CurlWebClientTest, TotalTimeoutEndsAHangingRequest) {
  SilentListener silent;
  CurlWebClientSettings settings = Trusting();
  settings.connectTimeout = 10min;
  settings.totalTimeout = 300ms;
  CurlWebClient client(settings);
  std::optional<WebResponse> response;
  const auto start = Clock::now();
  client.Send({HttpMethod::Get, silent.Url("/config"), {}, ""}, Keep(response));
  EXPECT_EQ(client.PendingCount(), 1u);
  ASSERT_TRUE(PlayFramesUntil(client, [&] { return response.has_value(); }, 5min));
  EXPECT_EQ(client.PendingCount(), 0u) << "a request whose answer came is still pending";
  EXPECT_GE(Clock::now() - start, settings.totalTimeout);
  EXPECT_TRUE(response->transportError);
  EXPECT_NE(response->error.find("time"), std::string::npos) << response->error;
}

TEST_F(CurlWebClientTest, FullQueueDropsOldestFireAndForgetFirst) {
  TestHttpsServer server(*pki);
  CurlWebClientSettings settings = Trusting();
  settings.queueCapacity = 3;
  settings.maxConcurrentTransfers = 1;
  CurlWebClient client(settings);
  LogCapture log;

  std::map<std::string, std::optional<WebResponse>> answers;
  auto send = [&](const std::string& id, bool withCallback, const std::string& path = "/echo") {
    WebRequest request{HttpMethod::Post, server.Url(path), {{"X-Id", id}}, id};
    if (withCallback) {
      client.Send(std::move(request), Keep(answers[id]));
    } else {
      client.Send(std::move(request));
    }
  };
  // The one transfer slot is busy until the server lets go, so the queue fills up.
  send("hold", true, "/hold");
  ASSERT_TRUE(server.WaitForRequests(1, 60s));

  send("f1", false);
  send("c1", true);
  send("f2", false);  // queue: f1 c1 f2
  send("f3", false);  // drops f1
  send("c2", true);   // drops f2
  send("c3", true);   // drops f3
  send("f4", false);  // only callers wait in the queue: f4 itself is dropped
  send("c4", true);   // c1, the oldest, is told it was dropped
  EXPECT_EQ(client.QueuedCount(), 3u);
  EXPECT_EQ(log.Messages(LogLevel::Warning),
            std::vector<std::string>{"WebClient: the request queue is full (3); dropped 1 request(s)"})
      << "drops are reported at most once a second";

  server.Release();
  ASSERT_TRUE(PlayFramesUntil(client, [&] {
    return std::all_of(answers.begin(), answers.end(), [](const auto& a) { return a.second.has_value(); });
  }));
  EXPECT_TRUE(answers["c1"]->transportError);
  EXPECT_NE(answers["c1"]->error.find("queue is full"), std::string::npos);
  for (const char* id : {"hold", "c2", "c3", "c4"}) EXPECT_TRUE(answers[id]->ok()) << id;

  std::vector<std::string> arrived;
  for (const ReceivedRequest& r : server.Received()) arrived.push_back(r.Header("X-Id"));
  EXPECT_EQ(arrived, (std::vector<std::string>{"hold", "c2", "c3", "c4"}));

  // The rest of the count comes with the next report, once the second has passed.
  ASSERT_TRUE(PlayFramesUntil(client, [&] { return log.Count(LogLevel::Warning) == 2; }, 60s));
  EXPECT_EQ(log.Messages(LogLevel::Warning).back(),
            "WebClient: the request queue is full (3); dropped 4 request(s)");
}

TEST_F(CurlWebClientTest, AuthorizationNeverReachesTheLog) {
  TestHttpsServer server(*pki);
  LogCapture log;
  const std::string secret = "Bearer sk-live-7f3a9c";
  {
    CurlWebClient client(Trusting());
    const std::string refused = "https://127.0.0.1:" + std::to_string(ClosedPort()) + "/events";
    const WebRequest requests[] = {
        {HttpMethod::Post, server.Url("/echo"), {{"Authorization", secret}}, "{}"},
        {HttpMethod::Get, server.Url("/status/401"), {{"authorization", secret}}, ""},
        {HttpMethod::Post, refused, {{"AUTHORIZATION", secret}}, "{}"},
        {HttpMethod::Post, server.Url("/echo"), {{"Authorization", secret}, {"X-Bad", "a\r\nX-Evil: 1"}}, ""},
        {HttpMethod::Post, server.Url("/echo"), {{"Authorization: " + secret, ""}}, ""},
    };
    int answered = 0;
    for (const WebRequest& request : requests) client.Send(request, [&](const WebResponse&) { ++answered; });
    ASSERT_TRUE(PlayFramesUntil(client, [&] { return answered == int(std::size(requests)); }));
  }
  ASSERT_EQ(server.Received().size(), 2u);
  EXPECT_EQ(server.Received()[0].Header("Authorization"), secret);

  EXPECT_TRUE(log.Contains(LogLevel::Debug, server.Url("/echo"))) << "the requests were not logged at all";
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "failed"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "not sent"));
  for (const LogEntry& entry : log.Entries()) {
    EXPECT_EQ(entry.message.find("sk-live"), std::string::npos) << entry.message;
  }
}
