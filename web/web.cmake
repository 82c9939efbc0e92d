# The browser build, included by the top CMakeLists.txt under Emscripten:
#   emcmake cmake -S . -B build-web -DDROIDMAZE_NATIVE_DATA=build/data
# (tools/setup.sh web does it all). No SDL2, libpng or threads: the web
# backend talks to the page directly, screenshots are written with stored
# deflate blocks, and the game's blocking loop gives the page its thread back
# in every sleep (Asyncify).
set(DROIDMAZE_NATIVE_DATA "${CMAKE_SOURCE_DIR}/build/data" CACHE PATH
  "the data folder the native build's asset generator made")
if(NOT EXISTS "${DROIDMAZE_NATIVE_DATA}/gfx" OR NOT EXISTS "${DROIDMAZE_NATIVE_DATA}/level")
  message(FATAL_ERROR "no game data in ${DROIDMAZE_NATIVE_DATA}: build the native game first "
    "(bash tools/setup.sh web does both)")
endif()

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS
  src/platform/*.cpp src/shell/*.cpp src/game/*.cpp src/assets/*.cpp
  src/world/*.cpp src/actors/*.cpp src/lasers/*.cpp src/automation/*.cpp)
list(REMOVE_ITEM WEB_SOURCES
  ${CMAKE_SOURCE_DIR}/src/platform/backend_sdl.cpp
  ${CMAKE_SOURCE_DIR}/src/automation/screenshot.cpp)

# A finished key script ends the game by an exception. Bulk memory makes
# every memcpy and memset one instruction instead of a loop or a call out to
# script (all browsers of the last few years have it).
add_compile_options(-fexceptions -mbulk-memory)
add_executable(droidmaze ${WEB_SOURCES})
target_include_directories(droidmaze PRIVATE src)
target_compile_definitions(droidmaze PRIVATE DROIDMAZE_VERSION="${PROJECT_VERSION}")
set_target_properties(droidmaze PROPERTIES SUFFIX ".js")

file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS ${DROIDMAZE_NATIVE_DATA}/*)
target_link_options(droidmaze PRIVATE
  -fexceptions
  -mbulk-memory
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sASYNCIFY_IMPORTS=WebWaitUntil
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sEXIT_RUNTIME=1
  -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_web.js"
  "SHELL:--preload-file ${DROIDMAZE_NATIVE_DATA}@/data")
set_property(TARGET droidmaze APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/library_web.js ${WEB_DATA_FILES})

# The page itself, beside the game.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/web/index.html ${CMAKE_BINARY_DIR}/index.html
  DEPENDS ${CMAKE_SOURCE_DIR}/web/index.html)
add_custom_target(droidmaze-page ALL DEPENDS ${CMAKE_BINARY_DIR}/index.html)
