#include "engine/net/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
  WebRequest request;
  WebCallback callback;
};

struct Completed {
  WebCallback callback;
  WebResponse response;
};

// One request in flight on the worker; owns everything libcurl points into while it runs.
struct Transfer {
  Pending pending;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  WebResponse response;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

WebResponse TransportFailure(std::string error) {
  WebResponse response;
  response.transportError = true;
  response.error = std::move(error);
  return response;
}

size_t AppendBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

void InitCurlOnce() {
  static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (code != CURLE_OK) Log::Error(std::string("WebClient: libcurl failed to start: ") + curl_easy_strerror(code));
}

constexpr auto kDropReportInterval = std::chrono::seconds(1);

}  // namespace

struct CurlWebClient::State {
  CurlWebClientSettings settings;
  CURLM* multi = nullptr;

  mutable std::mutex mutex;  // guards everything down to `worker`
  std::deque<Pending> queue;
  size_t inFlight = 0;  // taken from the queue and not yet finished
  std::vector<Completed> completed;
  bool stopping = false;
  size_t unreportedDrops = 0;
  std::optional<Clock::time_point> lastDropReport;

  std::thread worker;
  std::deque<Completed> delivering;  // main thread only

  void Run();
  void Start(Pending pending, std::vector<std::unique_ptr<Transfer>>& active);
  void Finish(Transfer& transfer, CURLcode code);
  // Ends a request taken from the queue: it leaves `inFlight` in the same step as its answer
  // becomes deliverable, so a caller that has its answer never still counts it as pending.
  void Complete(WebCallback callback, WebResponse response);
  // Under `mutex`: the drop warning due now, if any. At most one per interval, with a count, so
  // a flood of requests cannot flood the log as well.
  std::optional<std::string> TakeDropReport(Clock::time_point now);
};

CurlWebClient::CurlWebClient(CurlWebClientSettings settings) : _state(std::make_unique<State>()) {
  InitCurlOnce();
  settings.queueCapacity = std::max<size_t>(settings.queueCapacity, 1);
  settings.maxConcurrentTransfers = std::max(settings.maxConcurrentTransfers, 1);
  _state->settings = std::move(settings);
  _state->multi = curl_multi_init();
  KV_ASSERT(_state->multi != nullptr, "libcurl cannot create a transfer set (out of memory)");
  _state->worker = std::thread([state = _state.get()] { state->Run(); });
}

CurlWebClient::~CurlWebClient() {
  {
    std::lock_guard lock(_state->mutex);
    _state->stopping = true;
  }
  curl_multi_wakeup(_state->multi);
  _state->worker.join();
  curl_multi_cleanup(_state->multi);
}

void CurlWebClient::Send(WebRequest request, WebCallback onDone) {
  State& s = *_state;
  std::optional<std::string> dropReport;
  bool dropNew = false;
  {
    std::lock_guard lock(s.mutex);
    if (std::string invalid = ValidateHeaders(request.headers); !invalid.empty()) {
      Log::Warning("WebClient: " + std::string(HttpMethodName(request.method)) + " " + request.url +
                   " not sent: " + invalid);
      if (onDone) s.completed.push_back({std::move(onDone), TransportFailure("not sent: " + invalid)});
      return;
    }
    if (s.queue.size() >= s.settings.queueCapacity) {
      ++s.unreportedDrops;
      const auto fireAndForget =
          std::find_if(s.queue.begin(), s.queue.end(), [](const Pending& p) { return !p.callback; });
      if (fireAndForget != s.queue.end()) {
        s.queue.erase(fireAndForget);
      } else if (onDone) {
        // Somebody waits for every queued request: the oldest one gets its answer now.
        s.completed.push_back({std::move(s.queue.front().callback),
                               TransportFailure("dropped: the web request queue is full")});
        s.queue.pop_front();
      } else {
        dropNew = true;
      }
      dropReport = s.TakeDropReport(Clock::now());
    }
    if (!dropNew) s.queue.push_back({std::move(request), std::move(onDone)});
  }
  if (dropReport) Log::Warning(*dropReport);
  if (!dropNew) curl_multi_wakeup(s.multi);
}

void CurlWebClient::DeliverCompleted() {
  State& s = *_state;
  std::optional<std::string> dropReport;
  {
    std::lock_guard lock(s.mutex);
    for (Completed& c : s.completed) s.delivering.push_back(std::move(c));
    s.completed.clear();
    dropReport = s.TakeDropReport(Clock::now());
  }
  if (dropReport) Log::Warning(*dropReport);
  // Popped before the call so that a callback that throws does not run twice.
  while (!s.delivering.empty()) {
    Completed c = std::move(s.delivering.front());
    s.delivering.pop_front();
    c.callback(c.response);
  }
}

size_t CurlWebClient::QueuedCount() const {
  std::lock_guard lock(_state->mutex);
  return _state->queue.size();
}

size_t CurlWebClient::PendingCount() const {
  std::lock_guard lock(_state->mutex);
  return _state->queue.size() + _state->inFlight;
}

std::optional<std::string> CurlWebClient::State::TakeDropReport(Clock::time_point now) {
  if (unreportedDrops == 0) return std::nullopt;
  if (lastDropReport && now - *lastDropReport < kDropReportInterval) return std::nullopt;
  lastDropReport = now;
  std::string report = "WebClient: the request queue is full (" + std::to_string(settings.queueCapacity) +
                       "); dropped " + std::to_string(unreportedDrops) + " request(s)";
  unreportedDrops = 0;
  return report;
}

void CurlWebClient::State::Run() {
  std::vector<std::unique_ptr<Transfer>> active;
  const size_t maxActive = static_cast<size_t>(settings.maxConcurrentTransfers);
  for (;;) {
    std::vector<Pending> starting;
    {
      std::lock_guard lock(mutex);
      if (stopping) break;
      while (active.size() + starting.size() < maxActive && !queue.empty()) {
        starting.push_back(std::move(queue.front()));
        queue.pop_front();
      }
      inFlight = active.size() + starting.size();
    }
    for (Pending& pending : starting) Start(std::move(pending), active);

    int running = 0;
    curl_multi_perform(multi, &running);
    bool finishedAny = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      // The message dies with the handle's removal: copy what we need first.
      CURL* easy = message->easy_handle;
      const CURLcode code = message->data.result;
      const auto it = std::find_if(active.begin(), active.end(),
                                   [easy](const auto& t) { return t->easy == easy; });
      if (it == active.end()) continue;
      curl_multi_remove_handle(multi, easy);
      Finish(**it, code);
      active.erase(it);
      finishedAny = true;
    }
    // A freed slot may let a queued request start right away.
    if (!finishedAny) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }

  // Shutting down: abandon whatever is still in flight. Quick exit keeps a name lookup that is
  // still running from holding up the game's exit; its thread is left to finish on its own.
  for (const auto& transfer : active) {
    curl_easy_setopt(transfer->easy, CURLOPT_QUICK_EXIT, 1L);
    curl_multi_remove_handle(multi, transfer->easy);
  }
}

void CurlWebClient::State::Start(Pending pending, std::vector<std::unique_ptr<Transfer>>& active) {
  auto transfer = std::make_unique<Transfer>();
  transfer->pending = std::move(pending);
  const WebRequest& request = transfer->pending.request;
  Log::Debug("WebClient: " + DescribeForLog(request));

  transfer->easy = curl_easy_init();
  if (!transfer->easy) {
    Complete(std::move(transfer->pending.callback), TransportFailure("cannot create a transfer"));
    return;
  }
  CURL* easy = transfer->easy;
  CURLcode setup = CURLE_OK;
  auto set = [&](CURLoption option, auto value) {
    if (setup == CURLE_OK) setup = curl_easy_setopt(easy, option, value);
  };
  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_ERRORBUFFER, transfer->errorBuffer);
  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caBundlePath.empty()) set(CURLOPT_CAINFO, settings.caBundlePath.c_str());
  set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings.connectTimeout.count()));
  set(CURLOPT_TIMEOUT_MS, static_cast<long>(settings.totalTimeout.count()));
  set(CURLOPT_WRITEFUNCTION, &AppendBody);
  set(CURLOPT_WRITEDATA, &transfer->response.body);
  if (request.method == HttpMethod::Post) {
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    set(CURLOPT_POSTFIELDS, request.body.data());
  } else {
    set(CURLOPT_HTTPGET, 1L);
  }
  for (const WebHeader& header : request.headers) {
    transfer->headers = curl_slist_append(transfer->headers, (header.name + ": " + header.value).c_str());
  }
  // Without this libcurl waits for a "100 Continue" before sending a large body, which costs a
  // round trip (or a whole second with servers that never send it).
  transfer->headers = curl_slist_append(transfer->headers, "Expect:");
  set(CURLOPT_HTTPHEADER, transfer->headers);

  if (setup != CURLE_OK) {
    Complete(std::move(transfer->pending.callback),
             TransportFailure(std::string("cannot set up the transfer: ") + curl_easy_strerror(setup)));
    return;
  }
  if (const CURLMcode added = curl_multi_add_handle(multi, easy); added != CURLM_OK) {
    Complete(std::move(transfer->pending.callback),
             TransportFailure(std::string("cannot start the transfer: ") + curl_multi_strerror(added)));
    return;
  }
  active.push_back(std::move(transfer));
}

void CurlWebClient::State::Finish(Transfer& transfer, CURLcode code) {
  const WebRequest& request = transfer.pending.request;
  WebResponse response = std::move(transfer.response);
  const std::string what = std::string(HttpMethodName(request.method)) + " " + request.url;
  if (code == CURLE_OK) {
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (response.statusCode >= 400) {
      Log::Warning("WebClient: " + what + " answered " + std::to_string(response.statusCode));
    }
  } else {
    response = TransportFailure(transfer.errorBuffer[0] ? transfer.errorBuffer : curl_easy_strerror(code));
    Log::Warning("WebClient: " + what + " failed: " + response.error);
  }
  Complete(std::move(transfer.pending.callback), std::move(response));
}

void CurlWebClient::State::Complete(WebCallback callback, WebResponse response) {
  std::lock_guard lock(mutex);
  KV_ASSERT(inFlight > 0, "a request finished that was never taken from the queue");
  --inFlight;
  if (callback) completed.push_back({std::move(callback), std::move(response)});
}

}  // namespace engine
