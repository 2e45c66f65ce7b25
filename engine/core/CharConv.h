#pragma once
// Floating-point numbers to and from text exactly as std::to_chars and std::from_chars do
// (shortest text that reads back to the same value; no locale, no leading white space or '+').
// Use these rather than the std overloads for float and double: the browser build's standard
// library has the integer ones only.
#include <charconv>

namespace engine {

std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);

}  // namespace engine
