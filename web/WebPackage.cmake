# The browser build of the game: build/web/kelvor-runner.html, .js, .wasm and .data (the
# content the game loads, with the CJK font cut down to the glyphs the game can show).
function(kv_web_package target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(package ${CMAKE_BINARY_DIR}/content)
  set(stamp ${CMAKE_BINARY_DIR}/content.stamp)
  set(shell ${CMAKE_BINARY_DIR}/shell.html)
  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  set(font /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
  add_custom_command(
    OUTPUT ${stamp} ${shell}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/web/package_content.py
            --content ${CMAKE_SOURCE_DIR}/content --font ${font} --font-index 0
            --shell ${CMAKE_SOURCE_DIR}/web/shell.html
            --out ${package} --shell-out ${shell} --stamp ${stamp}
    DEPENDS ${content_files} ${CMAKE_SOURCE_DIR}/web/package_content.py ${CMAKE_SOURCE_DIR}/web/shell.html ${font}
    COMMENT "Packaging content/ for the browser"
    VERBATIM)
  add_custom_target(${target}-content DEPENDS ${stamp} ${shell})
  add_dependencies(${target} ${target}-content)

  set_target_properties(${target} PROPERTIES
    SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
    LINK_DEPENDS "${stamp};${shell}")
  target_link_options(${target} PRIVATE
    --shell-file ${shell}
    "SHELL:--preload-file ${package}@/content"
    -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sEXPORTED_FUNCTIONS=_main,_kv_probe
    -sEXPORTED_RUNTIME_METHODS=UTF8ToString
    # Debian's Emscripten cannot minify the page (its HTML minifier is not packaged).
    -sMINIFY_HTML=0)
endfunction()
