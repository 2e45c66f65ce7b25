#include "engine/core/CharConv.h"

#if !defined(__cpp_lib_to_chars)
#include <fmt/format.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#endif

namespace engine {

#if defined(__cpp_lib_to_chars)

std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}

#else

namespace {

// fmt's default form is also the shortest round-trip text; only the choice between the fixed
// and the exponent form may differ from std::to_chars, which every reader accepts alike.
template <class T>
std::to_chars_result Format(char* first, char* last, T value) {
  const auto size = static_cast<size_t>(last - first);
  const auto result = fmt::format_to_n(first, size, "{}", value);
  if (result.size > size) return {last, std::errc::value_too_large};
  return {result.out, std::errc()};
}

// strtod accepts more than from_chars (white space, '+', hexadecimal); those are refused first.
template <class T, class Parse>
std::from_chars_result Parse(const char* first, const char* last, T& value, Parse parse) {
  if (first == last || *first == '+' || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r') {
    return {first, std::errc::invalid_argument};
  }
  const std::string text(first, last);
  const char* digits = text.c_str() + (text[0] == '-' ? 1 : 0);
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    // from_chars reads the "0" and stops at the 'x'.
    value = digits == text.c_str() ? T(0) : -T(0);
    return {first + (digits - text.c_str()) + 1, std::errc()};
  }
  char* end = nullptr;
  errno = 0;
  const T parsed = parse(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) { return Format(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return Format(first, last, value); }
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return Parse(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return Parse(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

#endif

}  // namespace engine
