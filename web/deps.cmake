# The browser build's libraries, built by scripts/web-deps into a prefix given as
# CMAKE_PREFIX_PATH, under the target names the desktop build links.
set(RECESS_WEB_PREFIX "${CMAKE_PREFIX_PATH}")
list(APPEND CMAKE_FIND_ROOT_PATH ${RECESS_WEB_PREFIX})
# Emscripten's own sysroot has an SDL2 config that means its port (a download): ours come first.
foreach(pkg SDL2 SDL2_image SDL2_ttf SDL2_mixer box2d freetype)
  set(${pkg}_DIR "${RECESS_WEB_PREFIX}/lib/cmake/${pkg}")
endforeach()

# Static SDL libraries name their targets "-static"; the game links the plain names.
function(recess_web_library name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

find_package(SDL2 REQUIRED CONFIG)
# SDL2_image decodes PNG and JPEG with stb here, but its installed config still asks for libpng
# and libjpeg: nothing of theirs is linked.
add_library(JPEG::JPEG INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image REQUIRED CONFIG)
find_package(SDL2_ttf REQUIRED CONFIG)
find_package(SDL2_mixer REQUIRED CONFIG)
find_package(box2d 2.4 REQUIRED CONFIG)
recess_web_library(SDL2::SDL2 SDL2::SDL2-static)
recess_web_library(SDL2_image::SDL2_image SDL2_image::SDL2_image-static)
recess_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static)
recess_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer::SDL2_mixer-static)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${RECESS_WEB_PREFIX}/include")
# Fonts come packed with the page, downloads go through the browser and there are no threads:
# these stand in as empty targets.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
set(RECAST_INCLUDE_DIR "${RECESS_WEB_PREFIX}/include/recastnavigation")
set(RECAST_LIB "${RECESS_WEB_PREFIX}/lib/libRecast.a")
set(DETOUR_LIB "${RECESS_WEB_PREFIX}/lib/libDetour.a")
set(DETOUR_CROWD_LIB "${RECESS_WEB_PREFIX}/lib/libDetourCrowd.a")

# The desktop's pieces that the browser replaces with web_*.cpp files of its own.
set(RECESS_WEB_REPLACED_SOURCES
  "${CMAKE_SOURCE_DIR}/engine/backend/frame_loop.cpp"
  "${CMAKE_SOURCE_DIR}/engine/backend/gl_driver_preload.cpp"
  "${CMAKE_SOURCE_DIR}/engine/net/http_get.cpp"
  "${CMAKE_SOURCE_DIR}/engine/platform/file_io_posix.cpp"
  "${CMAKE_SOURCE_DIR}/engine/platform/link_opener.cpp"
  "${CMAKE_SOURCE_DIR}/engine/platform/dynamic_library.cpp"
  "${CMAKE_SOURCE_DIR}/engine/platform/device_kind.cpp"
  "${CMAKE_SOURCE_DIR}/engine/render/font_lookup.cpp"
  "${CMAKE_SOURCE_DIR}/engine/physics/box2d_timer.cpp"
  "${CMAKE_SOURCE_DIR}/engine/audio/mixer_library.cpp"
  "${CMAKE_SOURCE_DIR}/engine/net/curl_library.cpp")

# clang 14 with libc++ 14: <coroutine> comes from a small header of ours; exceptions stay on for
# the JSON parser's try blocks.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_link_options(-fexceptions)
# wasm-ld takes the same whole-archive switches as GNU ld; CMake knows them only for the latter.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE
    "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
# -Wshadow=local is GCC's spelling; clang's nearest (-Wshadow) also flags members and would
# disagree with the desktop about what is clean.
list(REMOVE_ITEM RECESS_WARNINGS -Wshadow=local)
# clang reads a routine that starts itself again (a coroutine) as endless recursion; it is not:
# each call only schedules the next.
list(APPEND RECESS_WARNINGS -Wno-infinite-recursion)
# EM_ASM blocks name their arguments $0, $1, ...
list(APPEND RECESS_WARNINGS -Wno-dollar-in-identifier-extension)
