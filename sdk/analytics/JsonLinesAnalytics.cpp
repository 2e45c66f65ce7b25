#include "sdk/analytics/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sdk {

namespace {

// ISO-8601 in UTC with milliseconds: 2025-03-01T12:00:00.250Z.
std::string FormatUtc(std::chrono::system_clock::time_point t) {
  using namespace std::chrono;
  const auto ms = floor<milliseconds>(t);
  const auto secs = floor<seconds>(ms);
  const std::time_t tt = system_clock::to_time_t(secs);
  std::tm tm{};
  gmtime_r(&tt, &tm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>((ms - secs).count()));
  return buf;
}

std::string ToLine(const std::string& time, const AnalyticsEvent& event) {
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const EventParams::Entry& entry : event.params.Entries()) {
    std::visit([&](const auto& v) { params[entry.name] = v; }, entry.value);
  }
  nlohmann::ordered_json line;
  line["time"] = time;
  line["event"] = event.name;
  line["level"] = event.level;
  line["params"] = std::move(params);
  // Names and values come from game code and remote texts: a stray invalid UTF-8 byte must not
  // throw out of an analytics call, so it is replaced. Newlines are escaped by the encoder, so
  // one event is always one line.
  return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& dataFolder, Clock clock)
    : _path(dataFolder / kFileName), _clock(std::move(clock)) {
  if (!_clock) _clock = [] { return std::chrono::system_clock::now(); };
}

JsonLinesAnalytics::~JsonLinesAnalytics() { Close(); }

bool JsonLinesAnalytics::Open() {
  if (_fd >= 0) return true;
  // O_APPEND: every write lands at the end of the file, whatever else has the file open, so an
  // append can never overwrite an earlier line.
  // O_NOFOLLOW and the regular-file check: a link or a FIFO planted in the data folder must not
  // make the game append to some other file the process may write, or block on a reader.
  const int fd = ::open(_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
  if (fd < 0) {
    ReportFailure("cannot open", errno);
    return false;
  }
  struct stat st{};
  _startWithNewline = false;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    ReportFailure("cannot append to", 0);
    return false;
  }
  if (st.st_size > 0) {
    char last = '\n';
    if (::pread(fd, &last, 1, st.st_size - 1) == 1) _startWithNewline = last != '\n';
  }
  _fd = fd;
  return true;
}

void JsonLinesAnalytics::Close() {
  if (_fd >= 0) ::close(_fd);
  _fd = -1;
}

void JsonLinesAnalytics::ReportFailure(const std::string& what, int error) {
  if (_failureReported) return;
  _failureReported = true;
  const std::string reason = error == 0 ? "not a regular file" : std::strerror(error);
  engine::Log::Error("Analytics: " + what + " '" + _path.string() + "': " + reason +
                     "; events are not written until it works again");
}

void JsonLinesAnalytics::Send(const AnalyticsEvent& event) {
  if (!Open()) return;
  std::string bytes = ToLine(FormatUtc(_clock()), event);
  if (_startWithNewline) bytes.insert(bytes.begin(), '\n');
  std::string_view rest = bytes;
  while (!rest.empty()) {
    const ssize_t n = ::write(_fd, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ReportFailure("cannot write", n < 0 ? errno : EIO);
      // Reopening checks the file's last byte again, so a line torn by this failure is closed off
      // before the next one.
      Close();
      return;
    }
    rest.remove_prefix(static_cast<size_t>(n));
  }
  _startWithNewline = false;
  _failureReported = false;
}

}  // namespace sdk
