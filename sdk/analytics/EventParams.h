#pragma once
// The parameter record of one analytics event: named int, double or string values, kept in the
// order they were first set, which is the order the event's line lists them in.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk {

class EventParams {
 public:
  using Value = std::variant<int32_t, double, std::string>;
  struct Entry {
    std::string name;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  // Setting a name that is already present replaces its value (and kind) where it stands. Each
  // returns the same record so calls chain.
  EventParams& Set(std::string_view name, int32_t value);
  EventParams& Set(std::string_view name, double value);
  EventParams& Set(std::string_view name, std::string_view value);

  // Transient: invalidated by the next Set.
  const std::vector<Entry>& Entries() const { return _entries; }
  bool empty() const { return _entries.empty(); }

  bool operator==(const EventParams&) const = default;

 private:
  EventParams& Put(std::string_view name, Value value);
  std::vector<Entry> _entries;
};

}  // namespace sdk
