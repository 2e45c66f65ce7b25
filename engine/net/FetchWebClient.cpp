/*
 * Sends web requests through the browser's fetch and keeps their results until they are asked for.
 * Send checks a request and hands a heap-allocated Transfer to emscripten_fetch; Finish turns the
 * outcome into a WebResponse on the completed list, and DeliverCompleted empties that list by
 * running the callbacks. Each Transfer shares ownership of the State, so a fetch that ends after
 * the client is destroyed still has valid memory to work on.
 */
#include "engine/net/FetchWebClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

struct FetchWebClient::State {
  FetchWebClientSettings settings;
  bool alive = true;
  size_t inFlight = 0;
  struct Completed {
    WebCallback callback;
    WebResponse response;
  };
  std::vector<Completed> completed;
};

namespace {

// Owns what the browser's fetch reads while it runs: the method, the header strings, the body.
struct Transfer {
  std::shared_ptr<FetchWebClient::State> state;
  WebRequest request;
  WebCallback callback;
  // Name and value pointers in turn, closed by a null. They point into request.headers, which must
  // not change while the fetch runs.
  std::vector<const char*> headerPointers;
};

WebResponse TransportFailure(std::string error) {
  WebResponse response;
  response.transportError = true;
  response.error = std::move(error);
  return response;
}

// Serves as both the success and the error handler, and frees the Transfer that Send allocated.
void Finish(emscripten_fetch_t* fetch) {
  auto* transfer = static_cast<Transfer*>(fetch->userData);
  WebResponse response;
  // Status 0: no answer (offline, DNS, TLS, CORS refused, timed out); the browser does not say
  // which, on purpose.
  if (fetch->status == 0) {
    response = TransportFailure("no answer from " + transfer->request.url +
                                (fetch->statusText[0] != 0 ? std::string(" (") + fetch->statusText + ")" : ""));
  } else {
    response.statusCode = fetch->status;
    if (fetch->data != nullptr && fetch->numBytes > 0) {
      response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
  }
  // The status and body have been copied out by now, because closing the fetch releases its data.
  emscripten_fetch_close(fetch);
  FetchWebClient::State& state = *transfer->state;
  --state.inFlight;
  if (state.alive && transfer->callback) {
    state.completed.push_back({std::move(transfer->callback), std::move(response)});
  }
  delete transfer;
}

}  // namespace

FetchWebClient::FetchWebClient(FetchWebClientSettings settings) : _state(std::make_shared<State>()) {
  _state->settings = settings;
}

FetchWebClient::~FetchWebClient() {
  // Fetches still running see this flag through the shared state and discard their results.
  _state->alive = false;
  _state->completed.clear();
}

void FetchWebClient::Send(WebRequest request, WebCallback onDone) {
  auto refuse = [&](std::string error) {
    Log::Warning("WebClient: " + error);
    // Even a refusal goes through the completed list, so a callback never runs inside Send.
    if (onDone) _state->completed.push_back({std::move(onDone), TransportFailure(std::move(error))});
  };
  if (request.url.rfind("https://", 0) != 0 && request.url.rfind("http://", 0) != 0) {
    return refuse("not an http(s) address: " + request.url);
  }
  if (std::string invalid = ValidateHeaders(request.headers); !invalid.empty()) {
    return refuse("request to " + request.url + " refused: " + invalid);
  }
  // With the default limit of 32, a request made while 32 are in flight is refused.
  if (_state->inFlight >= _state->settings.maxInFlight) {
    return refuse("too many requests in flight; dropped " + request.url);
  }

  // Moved to the heap before any pointer is taken, so the header and body pointers below stay
  // valid after Send returns.
  auto* transfer = new Transfer{_state, std::move(request), std::move(onDone), {}};
  const WebRequest& r = transfer->request;
  for (const WebHeader& h : r.headers) {
    transfer->headerPointers.push_back(h.name.c_str());
    transfer->headerPointers.push_back(h.value.c_str());
  }
  transfer->headerPointers.push_back(nullptr);

  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  // Copies at most one byte less than the field holds; the terminator comes from the zeroing in
  // emscripten_fetch_attr_init.
  std::strncpy(attr.requestMethod, HttpMethodName(r.method), sizeof attr.requestMethod - 1);
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = static_cast<unsigned long>(_state->settings.totalTimeout.count());
  attr.requestHeaders = transfer->headerPointers.data();
  if (r.method == HttpMethod::Post) {
    attr.requestData = r.body.data();
    attr.requestDataSize = r.body.size();
  }
  attr.userData = transfer;
  attr.onsuccess = Finish;
  attr.onerror = Finish;
  ++_state->inFlight;
  // On a null return the count, the transfer and the callback are settled here, as Finish does for
  // a fetch that started.
  if (emscripten_fetch(&attr, r.url.c_str()) == nullptr) {
    --_state->inFlight;
    WebCallback callback = std::move(transfer->callback);
    // Copied because the error text is built after the transfer is deleted.
    const std::string url = transfer->request.url;
    delete transfer;
    if (callback) _state->completed.push_back({std::move(callback), TransportFailure("cannot start a request to " + url)});
  }
}

void FetchWebClient::DeliverCompleted() {
  // Callbacks may send again, which appends: take the list first.
  std::vector<State::Completed> ready;
  ready.swap(_state->completed);
  for (size_t i = 0; i < ready.size(); ++i) {
    try {
      ready[i].callback(ready[i].response);
    } catch (...) {
      // The remaining results wait for the next call, as the interface promises.
      _state->completed.insert(_state->completed.begin(), std::make_move_iterator(ready.begin() + static_cast<long>(i) + 1),
                               std::make_move_iterator(ready.end()));
      // The result whose callback threw is not put back: if entry 1 of 0..3 throws, entries 2 and
      // 3 return to the front, ahead of anything added meanwhile.
      throw;
    }
  }
}

size_t FetchWebClient::PendingCount() const { return _state->inFlight; }

}  // namespace engine
