# One static library per layer, its sources found by directory so that adding a file to a
# module needs no build-file edit.
function(kv_layer_library target dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  # Platform backends join only the build of their platform.
  if(EMSCRIPTEN)
    set(other_platform ${KV_DESKTOP_ONLY_SOURCES})
  else()
    set(other_platform ${KV_BROWSER_ONLY_SOURCES})
  endif()
  foreach(file ${other_platform})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/${file})
  endforeach()
  if(NOT sources)
    # A layer may start empty; a static library still needs one translation unit.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# One test executable per module directory under tests/ (tests/engine/core -> kv_test_engine_core),
# each registered with CTest test by test.
function(kv_module_tests dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name ${rel})
  set(target kv_test_${name})
  add_executable(${target} ${sources})
  # A test's own code runs for milliseconds: -O1 compiles it a quarter faster than the release
  # build's -O3, and the layers it tests keep the build's own flags.
  target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-O1>)
  target_link_libraries(${target} PRIVATE kv_game kv_sdk kv_engine kv_test_support
                        GTest::gmock GTest::gtest_main)
  set(properties ENVIRONMENT "KV_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(name STREQUAL "engine_render" OR name STREQUAL "app_window")
    # The window tests start virtual X servers; run them one at a time so two servers never race
    # for the same display.
    list(APPEND properties RESOURCE_LOCK x_display)
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
