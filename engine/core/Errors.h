#pragma once
// Errors that the game "raises" with a fixed message. Callers that are meant to survive them catch
// engine::Exception (or a specific kind) and log; everything else lets them propagate.
#include <stdexcept>
#include <string>

namespace engine {

class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A caller passed a value the operation cannot accept (including an empty reference).
class ArgumentException : public Exception {
 public:
  using Exception::Exception;
};

class ArgumentNullException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  using ArgumentException::ArgumentException;
};

class IndexOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
};

class InvalidOperationException : public Exception {
 public:
  using Exception::Exception;
};

class NotSupportedException : public Exception {
 public:
  using Exception::Exception;
};

class NotImplementedException : public Exception {
 public:
  using Exception::Exception;
};

class KeyNotFoundException : public Exception {
 public:
  using Exception::Exception;
};

// A required object is missing from the scene or was destroyed while still in use.
class MissingReferenceException : public Exception {
 public:
  using Exception::Exception;
};

}  // namespace engine
