#pragma once
// A designer reference to a class: its full name, a comma and a blank, and its module's name
// ("KelvorCore.Scripts.CameraManager, KelvorCore"), or empty text for no class. Resolved against
// AIClassRegistry when it is set; a name that resolves to nothing is logged as a warning.
#include <string>
#include <string_view>

namespace KelvorCore::Scripts {

class AIClassInfo;

class ClassTypeReference {
 public:
  ClassTypeReference() = default;
  // Resolves at once (see Resolve).
  explicit ClassTypeReference(std::string text);

  const std::string& text() const { return _text; }
  // The class, or nullptr (no class, or not registered). Lives for the process.
  const AIClassInfo* type() const { return _type; }
  // The class's short name from the stored text ("CameraManager"), resolved or not.
  std::string Name() const;

  // Looks the text up again, warning "'{text}' was referenced but class type was not found."
  // when it names no registered class.
  void Resolve();

 private:
  std::string _text;
  const AIClassInfo* _type = nullptr;
};

}  // namespace KelvorCore::Scripts
