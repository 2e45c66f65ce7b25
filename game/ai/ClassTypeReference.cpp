/*
 * Keeps a class reference as text together with the registry entry found for it. The lookup runs
 * on construction and on each Resolve call.
 */
#include "game/ai/ClassTypeReference.h"

#include "engine/core/Log.h"
#include "game/ai/AIClassRegistry.h"

namespace KelvorCore::Scripts {

ClassTypeReference::ClassTypeReference(std::string text) : _text(std::move(text)) { Resolve(); }

std::string ClassTypeReference::Name() const {
  if (_type != nullptr) return _type->name();
  // Without a comma find gives npos and substr keeps the whole text, so a bare "A.B" still yields
  // "B".
  const std::string fullName = _text.substr(0, _text.find(','));
  const size_t dot = fullName.rfind('.');
  return dot == std::string::npos ? fullName : fullName.substr(dot + 1);
}

void ClassTypeReference::Resolve() {
  // Cleared first so that empty text leaves no class.
  _type = nullptr;
  if (_text.empty()) return;
  _type = AIClassRegistry::FindByReference(_text);
  if (_type == nullptr) engine::Log::Warning("'" + _text + "' was referenced but class type was not found.");
}

}  // namespace KelvorCore::Scripts
