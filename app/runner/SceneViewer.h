#pragma once
// --view FILE: builds one prefab, scene or level file into an empty scene with a light and a
// camera that orbits it, so designers can look at their data without playing.
#include <string>

namespace engine {
class AssetDatabase;
}

namespace kelvor::app {

// Builds the view; false (after logging every problem) when the file does not load.
bool BuildSceneViewer(engine::AssetDatabase& database, const std::string& path);

}  // namespace kelvor::app
