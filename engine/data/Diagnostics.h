#pragma once
// Problems found in data files, each tied to its file and a place in it, and DataResult<T>: a
// value or the list of problems that kept it from being made. Loading never throws for bad data;
// it returns one of these.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"

namespace engine {

struct Diagnostic {
  std::string file;     // content-relative path ("levels/level03.json"); empty when not from a file
  std::string pointer;  // JSON pointer of the offending value ("/children/12/name"); empty: the file
  int line = 0;         // 1-based line and column, for malformed JSON only
  int column = 0;
  std::string message;

  // "file: /pointer: message", or "file: line L, column C: message" for syntax errors.
  std::string ToString() const;
  friend bool operator==(const Diagnostic&, const Diagnostic&) = default;
};

// One line per problem, in the order found.
std::string FormatDiagnostics(const std::vector<Diagnostic>& problems);

// Appends `token` to a JSON pointer, escaping '~' and '/' as RFC 6901 asks.
void AppendPointerToken(std::string& pointer, std::string_view token);

template <class T>
class DataResult {
 public:
  DataResult(T value) : _value(std::move(value)) {}  // NOLINT: success reads naturally
  DataResult(std::vector<Diagnostic> problems) : _problems(std::move(problems)) {  // NOLINT
    KV_ASSERT(!_problems.empty(), "a failed result needs at least one problem");
  }

  bool ok() const { return _value.has_value(); }
  explicit operator bool() const { return ok(); }

  T& value() {
    KV_ASSERT(ok(), "value() of a failed result");
    return *_value;
  }
  const T& value() const {
    KV_ASSERT(ok(), "value() of a failed result");
    return *_value;
  }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  // Empty on success.
  const std::vector<Diagnostic>& problems() const { return _problems; }
  std::string ErrorText() const { return FormatDiagnostics(_problems); }

 private:
  std::optional<T> _value;
  std::vector<Diagnostic> _problems;
};

}  // namespace engine
