#pragma once
// The content-relative path of a file a person typed on a command line: a file on disk inside
// the content folder (relative to the working directory or absolute), a path relative to the
// content folder, or one that starts with the content folder's own name ("content/levels/a.json"
// from the repository root). Used by every tool that takes content files as arguments, so they
// all accept the same paths.
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/data/Diagnostics.h"

namespace engine {

// The normalised content-relative path, or one problem naming `argument` and why it is refused
// (outside the content folder, no such file).
DataResult<std::string> ContentPathOf(const AssetDatabase& database, const std::string& argument);

}  // namespace engine
