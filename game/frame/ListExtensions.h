#pragma once
// List helpers on std::vector. Every random draw comes from the shared engine::Random, so a
// seeded run repeats exactly.
#include <algorithm>
#include <charconv>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CharConv.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace KelvorCore::Scripts {

class ListExtensions {
 public:
  ListExtensions() = delete;

  // A uniformly drawn element. Throws engine::IndexOutOfRangeException on an empty list, before
  // drawing.
  template <class T, class A>
  static T KvRandomItem(const std::vector<T, A>& list) {
    if (list.empty()) throw engine::IndexOutOfRangeException("KvRandomItem: the list is empty");
    return list[DrawIndex(list.size())];
  }

  // Draws like KvRandomItem, then removes the first element equal to the drawn one. Throws
  // engine::IndexOutOfRangeException on an empty list, before drawing.
  template <class T, class A>
  static T KvRandomItemRemove(std::vector<T, A>& list) {
    if (list.empty()) throw engine::IndexOutOfRangeException("KvRandomItemRemove: the list is empty");
    T item = list[DrawIndex(list.size())];
    list.erase(std::find(list.begin(), list.end(), item));
    return item;
  }

  // Unbiased in-place shuffle: position i swaps with one drawn from i to the end.
  template <class T, class A>
  static void KvShuffle(std::vector<T, A>& list) {
    const size_t count = list.size();
    for (size_t i = 0; i + 1 < count; ++i) {
      const size_t k = DrawIndex(count - i);
      if (k != 0) std::swap(list[i], list[i + k]);
    }
  }

  template <class T, class A>
  static void KvAddToFront(std::vector<T, A>& list, std::type_identity_t<T> item) {
    list.insert(list.begin(), std::move(item));
  }

  // Inserts newItem in front of the first element equal to item. Throws
  // engine::IndexOutOfRangeException, leaving the list as it was, when item is absent.
  template <class T, class A>
  static void KvAddBeforeOf(std::vector<T, A>& list, const std::type_identity_t<T>& item,
                            std::type_identity_t<T> newItem) {
    auto at = std::find(list.begin(), list.end(), item);
    if (at == list.end()) {
      throw engine::IndexOutOfRangeException("KvAddBeforeOf: the item to insert before is not in the list");
    }
    list.insert(at, std::move(newItem));
  }

  // Inserts newItem behind the first element equal to item, or at the front when item is absent.
  template <class T, class A>
  static void KvAddAfterOf(std::vector<T, A>& list, const std::type_identity_t<T>& item,
                           std::type_identity_t<T> newItem) {
    auto at = std::find(list.begin(), list.end(), item);
    list.insert(at == list.end() ? list.begin() : std::next(at), std::move(newItem));
  }

  // Writes `log` followed by the items as "[a, b, c]" to the log at information level and returns
  // that text. Numbers are written in the invariant form.
  template <class T, class A>
  static std::string KvPrintList(const std::vector<T, A>& list, std::string_view log) {
    std::string text(log);
    text += '[';
    for (size_t i = 0; i < list.size(); ++i) {
      if (i != 0) text += ", ";
      AppendItem(text, list[i]);
    }
    text += ']';
    engine::Log::Info(text);
    return text;
  }

 private:
  static size_t DrawIndex(size_t count) {
    return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
  }

  template <class T>
  static void AppendItem(std::string& text, const T& item) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      text += std::string_view(item);
    } else if constexpr (std::is_floating_point_v<T>) {
      // Shortest form that reads back to the same value.
      char buffer[64];
      auto result = engine::ToChars(buffer, buffer + sizeof buffer, item);
      text.append(buffer, result.ptr);
    } else {
      std::ostringstream out;
      out.imbue(std::locale::classic());
      out << std::boolalpha << item;
      text += out.str();
    }
  }
};

}  // namespace KelvorCore::Scripts
