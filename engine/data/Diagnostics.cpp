/*
 * Renders problems as text and builds the JSON pointers that locate them.
 */
#include "engine/data/Diagnostics.h"

namespace engine {

std::string Diagnostic::ToString() const {
  std::string out = file;
  auto separate = [&] {
    if (!out.empty()) out += ": ";
  };
  // A positive line number takes precedence over the pointer; with neither, the message follows
  // the file name directly.
  if (line > 0) {
    separate();
    out += "line " + std::to_string(line) + ", column " + std::to_string(column);
  } else if (!pointer.empty()) {
    separate();
    out += pointer;
  }
  separate();
  out += message;
  return out;
}

std::string FormatDiagnostics(const std::vector<Diagnostic>& problems) {
  std::string out;
  for (const Diagnostic& d : problems) {
    if (!out.empty()) out += '\n';
    out += d.ToString();
  }
  return out;
}

// Escapes character by character, so inserted tildes are not escaped again: "a/b~c" appends
// "/a~1b~0c".
void AppendPointerToken(std::string& pointer, std::string_view token) {
  pointer += '/';
  for (char c : token) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

}  // namespace engine
