/*
 * Passes messages through Log::Write, which counts them, makes them printable, hands them to the
 * live LogCapture objects, then sends them to standard error and an optional file. One shared
 * LogState holds the loggers, capture list and settings. Its mutex guards the capture list and the
 * file pointer, while the minimum level, console flag and counters are atomics. Captures enter and
 * leave that list in their constructor and destructor, and guard their own entries with a second
 * mutex, which Write takes while holding the shared one. Failed assertions log along the same path
 * before aborting.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::vector<LogCapture*> captures;
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::atomic<LogLevel> minimum{LogLevel::Info};
  std::atomic<bool> consoleEnabled{true};
  // Indexed by the numeric LogLevel, Debug 0 to Error 3, so a new level needs a larger array.
  std::atomic<size_t> counts[4] = {};

  LogState() {
    auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console = std::make_shared<spdlog::logger>("kelvor", sink);
    console->set_pattern("%^[%L]%$ %v");
    // spdlog loggers start at info level; trace lets everything through, which leaves the
    // filtering to Write.
    console->set_level(spdlog::level::trace);
  }
};

// Built on first use, so code that logs while other statics are being constructed still finds a
// ready state.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return spdlog::level::debug;
    case LogLevel::Info: return spdlog::level::info;
    case LogLevel::Warning: return spdlog::level::warn;
    case LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Debug(std::string_view message, const Object* context) { Write(LogLevel::Debug, message, context); }
void Log::Info(std::string_view message, const Object* context) { Write(LogLevel::Info, message, context); }
void Log::Warning(std::string_view message, const Object* context) { Write(LogLevel::Warning, message, context); }
void Log::Error(std::string_view message, const Object* context) { Write(LogLevel::Error, message, context); }

namespace {

// Length of the valid UTF-8 sequence at s[i] (2 to 4 bytes), or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  // The high bits of the lead byte give the length; a stray continuation byte such as 0x82 matches
  // no pattern and yields 0.
  const size_t n = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  // Keeps the payload bits of the lead byte. For E2 82 AC, n is 3 and the mask 0x0F, so cp goes
  // 0x2, 0x82, 0x20AC.
  uint32_t cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (cc & 0x3F);
  }
  // Rejects values written with more bytes than they need: C0 9B decodes to 0x1B, the escape
  // character, and must not pass as a two-byte sequence.
  const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Messages quote file contents and names; their raw bytes (a byte-order mark, 0xFF, terminal
// escape codes) must not reach the console or the log file as they are. Each such byte is
// written as \xNN, the invisible byte-order mark as \uFEFF; line breaks and tabs stay.
std::string Printable(std::string_view message) {
  const bool plain = std::all_of(message.begin(), message.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return (c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t';
  });
  if (plain) return std::string(message);
  std::string out;
  // An escape adds three characters, so the spare 16 cover five of them before the string has to
  // grow.
  out.reserve(message.size() + 16);
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < message.size();) {
    const auto c = static_cast<unsigned char>(message[i]);
    if ((c >= 0x20 && c < 0x7F) || c == '\n' || c == '\t') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (c >= 0x80) {
      // Valid sequences are copied whole. On 0 a single byte is escaped and the scan restarts at
      // the next one, so FF 41 becomes \xFF followed by A.
      if (const size_t n = Utf8SequenceLength(message, i); n > 0) {
        if (message.substr(i, n) == "\xEF\xBB\xBF") {
          out += "\\uFEFF";
        } else {
          out.append(message.substr(i, n));
        }
        i += n;
        continue;
      }
    }
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
    ++i;
  }
  return out;
}

}  // namespace

// The level is tested twice: first to skip formatting when no capture is listening, then after
// delivery, because captures receive lines below the minimum but the console and file do not.
void Log::Write(LogLevel level, std::string_view message, const Object* context) {
  LogState& state = State();
  state.counts[static_cast<int>(level)].fetch_add(1, std::memory_order_relaxed);
  if (level < state.minimum.load()) {
    // A line nobody keeps is not formatted: debug lines in hot paths cost no allocation.
    std::lock_guard lock(state.mutex);
    if (state.captures.empty()) return;
  }
  LogEntry entry{level, Printable(message), context ? Printable(context->name()) : std::string()};
  bool echo = state.consoleEnabled.load();
  {
    std::lock_guard lock(state.mutex);
    if (!state.captures.empty()) {
      // Delivery happens under the shared mutex, which ~LogCapture also needs, so a capture cannot
      // go away in the middle of Append.
      for (LogCapture* capture : state.captures) capture->Append(entry);
      // While captures exist, one that asked for echo is enough to keep the console on, even if a
      // silent one is nested inside it.
      echo = echo && std::any_of(state.captures.begin(), state.captures.end(),
                                 [](const LogCapture* c) { return c->_echo; });
    }
  }
  if (level < state.minimum.load()) return;
  const std::string line = entry.context.empty() ? entry.message : entry.message + " (" + entry.context + ")";
  if (echo) state.console->log(ToSpd(level), line);
  std::shared_ptr<spdlog::logger> file;
  {
    std::lock_guard lock(state.mutex);
    // The copied pointer keeps this logger alive if SetFile replaces it meanwhile, and the disk
    // write runs outside the lock.
    file = state.file;
  }
  if (file) file->log(ToSpd(level), line);
}

void Log::SetMinimumLevel(LogLevel level) { State().minimum = level; }
LogLevel Log::MinimumLevel() { return State().minimum.load(); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
size_t Log::Count(LogLevel level) { return State().counts[static_cast<int>(level)].load(std::memory_order_relaxed); }

// Opens the new file before touching the shared state, so on failure the previous log file stays
// in use. An empty path leaves logger null, which turns file output off.
bool Log::SetFile(const std::string& path) {
  LogState& state = State();
  std::shared_ptr<spdlog::logger> logger;
  if (!path.empty()) {
    try {
      auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
      logger = std::make_shared<spdlog::logger>("kelvor-file", sink);
      logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
      logger->set_level(spdlog::level::trace);
      // Lower levels may sit in the buffer until a warning or error forces them out.
      logger->flush_on(spdlog::level::warn);
    } catch (const spdlog::spdlog_ex& e) {
      // Must run before the lock below: Error ends in Write, which takes the same non-recursive
      // mutex.
      Error(std::string("Log: cannot open log file ") + path + ": " + e.what());
      return false;
    }
  }
  std::lock_guard lock(state.mutex);
  state.file = std::move(logger);
  return true;
}

LogCapture::LogCapture(bool echoToConsole) : _echo(echoToConsole) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

// Unregisters under the shared mutex before the members are destroyed; afterwards Write can no
// longer find this capture.
LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  std::erase(state.captures, this);
}

void LogCapture::Append(const LogEntry& entry) {
  std::lock_guard lock(_mutex);
  _entries.push_back(entry);
}

// Returns a copy, so the caller can walk it while other threads keep logging.
std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(_mutex);
  return _entries;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
  std::lock_guard lock(_mutex);
  std::vector<std::string> out;
  for (const LogEntry& e : _entries) {
    if (e.level == level) out.push_back(e.message);
  }
  return out;
}

// Searches the message without its context, in the escaped form Printable produced; an empty
// fragment matches any entry of the level.
bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
    return e.level == level && e.message.find(fragment) != std::string::npos;
  });
}

size_t LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(_mutex);
  return static_cast<size_t>(std::count_if(_entries.begin(), _entries.end(),
                                           [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _entries.clear();
}

namespace detail {
void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
  std::string text = std::string("Assertion failed: ") + condition + ": " + std::string(message) + " at " +
                     file + ":" + std::to_string(line);
  // Error level also triggers the file's flush_on, which matters because abort runs no destructors
  // that would flush it.
  Log::Error(text);
  std::fflush(stderr);
  std::abort();
}
}  // namespace detail

}  // namespace engine
