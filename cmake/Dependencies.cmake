# Every library the layers build on, found once here. scripts/setup installs them.
if(EMSCRIPTEN)
  # The browser build has its own platform libraries (WebGL, GLFW, OpenAL, fetch, IndexedDB).
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)

add_library(kv_engine_deps INTERFACE)
add_library(kv::engine_deps ALIAS kv_engine_deps)
target_link_libraries(kv_engine_deps INTERFACE
  Threads::Threads spdlog::spdlog fmt::fmt nlohmann_json::nlohmann_json CURL::libcurl)

# Rendering: GLES 3.0 through EGL (headless, Mesa's surfaceless platform) or a GLFW window.
pkg_check_modules(KV_GL REQUIRED IMPORTED_TARGET egl glesv2 glfw3)
target_link_libraries(kv_engine_deps INTERFACE PkgConfig::KV_GL)

# Sound: OpenAL Soft on the desktop (the browser build has OpenAL built in).
pkg_check_modules(KV_OPENAL REQUIRED IMPORTED_TARGET openal)
target_link_libraries(kv_engine_deps INTERFACE PkgConfig::KV_OPENAL)
