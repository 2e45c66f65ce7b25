# The browser build (Emscripten). The header-only libraries come from the same Debian packages
# as on the desktop, but /usr/include itself must stay out of a WebAssembly build (its glibc
# headers would shadow Emscripten's libc), so only their folders are linked into one of ours.
set(KV_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${KV_WEB_INCLUDE})
foreach(dir nlohmann spdlog fmt stb CLI)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${KV_WEB_INCLUDE}/${dir} SYMBOLIC)
endforeach()

add_library(kv_engine_deps INTERFACE)
add_library(kv::engine_deps ALIAS kv_engine_deps)
target_include_directories(kv_engine_deps SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/web/include ${KV_WEB_INCLUDE})
# Debian's spdlog is configured for an external fmt; both are used header-only here.
target_compile_definitions(kv_engine_deps INTERFACE FMT_HEADER_ONLY SPDLOG_HEADER_ONLY)
# The game reports errors with exceptions, so the browser build keeps C++ exceptions on.
target_compile_options(kv_engine_deps INTERFACE -fexceptions
  "SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/StdCompat.h"
  # The coroutine support of that library is the experimental one (see web/include/coroutine).
  -Wno-deprecated-experimental-coroutine)
target_link_options(kv_engine_deps INTERFACE -fexceptions -sUSE_GLFW=3 -sMAX_WEBGL_VERSION=2
                    -sMIN_WEBGL_VERSION=2 -sFETCH=1 -lidbfs.js -lopenal)

# CLI11 is header-only and lives in the same folder.
add_library(CLI11::CLI11 INTERFACE IMPORTED)
