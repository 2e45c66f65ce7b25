/*
 * Stores requests and waiting callbacks under one mutex, then answers all waiting callbacks with
 * the answer set at delivery time.
 */
#include "support/RecordingWebClient.h"

#include <utility>

namespace engine::testing {

void RecordingWebClient::Send(WebRequest request, WebCallback onDone) {
  std::lock_guard lock(_mutex);
  _requests.push_back(std::move(request));
  if (onDone) _pending.push_back(std::move(onDone));
}

void RecordingWebClient::DeliverCompleted() {
  std::vector<WebCallback> due;
  WebResponse answer;
  {
    std::lock_guard lock(_mutex);
    due.swap(_pending);
    answer = _answer;
  }
  // Runs outside the lock, so a callback may call Send without deadlock; its new callback waits
  // for the next delivery.
  for (WebCallback& callback : due) callback(answer);
}

std::vector<WebRequest> RecordingWebClient::Requests() const {
  std::lock_guard lock(_mutex);
  return _requests;
}

void RecordingWebClient::Clear() {
  std::lock_guard lock(_mutex);
  // Callbacks still pending are kept and will be answered.
  _requests.clear();
}

void RecordingWebClient::SetAnswer(WebResponse answer) {
  std::lock_guard lock(_mutex);
  _answer = std::move(answer);
}

}  // namespace engine::testing
