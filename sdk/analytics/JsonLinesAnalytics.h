#pragma once
// Appends every event as one JSON object on its own line to "analytics.jsonl" in the data folder:
//   {"time":"2025-03-01T12:00:00.250Z","event":"level_started","level":3,"params":{}}
// Lines from earlier sessions are never rewritten. Each line reaches the file in a single append
// (no user-space buffer), so a crash loses at most the line being written; a torn last line left
// by a crash stays on a line of its own and the next session starts on a fresh line.
// Main thread only.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/analytics/PublisherAnalytics.h"

namespace sdk {

class JsonLinesAnalytics : public PublisherAnalytics {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  static constexpr std::string_view kFileName = "analytics.jsonl";

  // `dataFolder` must exist; the file is created on the first event. `clock` stamps each line
  // (the system clock when empty).
  explicit JsonLinesAnalytics(const std::filesystem::path& dataFolder, Clock clock = {});
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  // A failed write is logged (once until a write succeeds again) and the event is lost; the file
  // is reopened for the next event.
  void Send(const AnalyticsEvent& event) override;

  const std::filesystem::path& path() const { return _path; }

 private:
  bool Open();
  void Close();
  // `error` is an errno value, or 0 for a path that is not a regular file.
  void ReportFailure(const std::string& what, int error);

  std::filesystem::path _path;
  Clock _clock;
  int _fd = -1;
  bool _startWithNewline = false;  // the file ends in a torn line
  bool _failureReported = false;
};

}  // namespace sdk
