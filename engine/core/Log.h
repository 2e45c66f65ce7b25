#pragma once
// The engine log: information, warning and error levels (plus debug), each line optionally tagged
// with the object it concerns. Backed by spdlog on standard error; tests capture lines with
// LogCapture. Safe to call from any thread.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none was given
};

class Log {
 public:
  static void Debug(std::string_view message, const Object* context = nullptr);
  static void Info(std::string_view message, const Object* context = nullptr);
  static void Warning(std::string_view message, const Object* context = nullptr);
  static void Error(std::string_view message, const Object* context = nullptr);
  static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

  // Lines below this level are dropped before formatting (default Info).
  static void SetMinimumLevel(LogLevel level);
  static LogLevel MinimumLevel();
  // Also appends every line to this file (created or truncated); empty path turns it off.
  static bool SetFile(const std::string& path);
  // Silences standard error output (captures and the file still receive lines).
  static void SetConsoleEnabled(bool enabled);
  // Lines written at this level since the process started, whatever the minimum level.
  static size_t Count(LogLevel level);
};

// Records every line written while it lives (all levels, regardless of the minimum level), and
// by default keeps them off the console. Nesting is allowed; each capture sees every line.
class LogCapture {
 public:
  explicit LogCapture(bool echoToConsole = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  std::vector<std::string> Messages(LogLevel level) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  size_t Count(LogLevel level) const;
  void Clear();

 private:
  friend class Log;
  void Append(const LogEntry& entry);
  mutable std::mutex _mutex;
  std::vector<LogEntry> _entries;
  bool _echo;
};

}  // namespace engine
