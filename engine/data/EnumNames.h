#pragma once
// Names of enum members as data files spell them. Next to an enum declared at namespace scope:
//   enum class TrayShape { Round, Square };
//   KV_ENUM_NAMES(TrayShape, Round, Square)
// lists every member that data may name; the values come from the enum itself, so explicit
// member values work. The table is found by argument-dependent lookup (EnumEntries).
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

template <class E>
struct EnumEntry {
  std::string_view name;
  E value;
};

namespace detail {
// Splits the stringized member list "A, B, C" and pairs each name with its value.
template <class E>
std::vector<EnumEntry<E>> MakeEnumTable(std::string_view names, std::initializer_list<E> values) {
  std::vector<EnumEntry<E>> table;
  auto value = values.begin();
  while (!names.empty() && value != values.end()) {
    const size_t comma = names.find(',');
    std::string_view name = names.substr(0, comma);
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; };
    while (!name.empty() && space(name.front())) name.remove_prefix(1);
    while (!name.empty() && space(name.back())) name.remove_suffix(1);
    table.push_back({name, *value++});
    names = comma == std::string_view::npos ? std::string_view() : names.substr(comma + 1);
  }
  return table;
}
}  // namespace detail

}  // namespace engine

#define KV_ENUM_NAMES(Enum, ...)                                                               \
  inline std::span<const ::engine::EnumEntry<Enum>> EnumEntries(Enum) {                        \
    using enum Enum;                                                                           \
    static const std::vector<::engine::EnumEntry<Enum>> table =                                \
        ::engine::detail::MakeEnumTable<Enum>(#__VA_ARGS__, {__VA_ARGS__});                     \
    return table;                                                                              \
  }
