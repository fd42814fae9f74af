# The page: recess.js + recess.wasm + recess.data (assets and the font, packed) next to the
# shell (index.html, shell.js), the manifest, the icons and the service worker, all in
# ${CMAKE_BINARY_DIR}/site, which is what a static host serves.
set(RECESS_SITE "${CMAKE_BINARY_DIR}/site")
set(RECESS_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH
    "The face packed with the page (fonts-dejavu-core)")
set_target_properties(recess PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${RECESS_SITE}" SUFFIX ".js")
target_link_options(recess PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_recess_web_back,_recess_web_visible,_recess_web_button
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,ccall,addRunDependency,removeRunDependency
  -sEXIT_RUNTIME=0
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${RECESS_FONT}@/fonts/DejaVuSans.ttf"
  "SHELL:--exclude-file *.md")
set_property(TARGET recess APPEND PROPERTY LINK_DEPENDS "${RECESS_FONT}" "${CMAKE_SOURCE_DIR}/web/library.js")

# The shell and its companions; the service worker's cache name carries a hash of the build so
# a new build replaces the old one on a visitor's next start.
set(RECESS_WEB_FILES index.html shell.js shell.css manifest.webmanifest)
foreach(f ${RECESS_WEB_FILES})
  configure_file("${CMAKE_SOURCE_DIR}/web/${f}" "${RECESS_SITE}/${f}" COPYONLY)
endforeach()
add_custom_command(TARGET recess POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${RECESS_SITE} -DSOURCE=${CMAKE_SOURCE_DIR}/web/sw.js
          -P "${CMAKE_SOURCE_DIR}/web/stamp_sw.cmake"
  COMMENT "Stamping the service worker with the build's hash")

# Square icons for the home screen: the logo's sun and bell on the page's colour, drawn from the
# logo's own SVG.
file(READ "${CMAKE_SOURCE_DIR}/assets/art/logo.svg" RECESS_LOGO)
string(REPLACE "width=\"1024\" height=\"512\" viewBox=\"0 0 1024 512\">"
       "width=\"512\" height=\"512\" viewBox=\"256 0 512 512\"><rect x=\"256\" width=\"512\" height=\"512\" fill=\"#3aa6e8\"/>"
       RECESS_ICON "${RECESS_LOGO}")
if(RECESS_ICON STREQUAL RECESS_LOGO)
  message(FATAL_ERROR "assets/art/logo.svg changed its size: update web/page.cmake's icon crop")
endif()
file(WRITE "${CMAKE_BINARY_DIR}/icon.svg" "${RECESS_ICON}")
find_program(RECESS_RSVG rsvg-convert REQUIRED)
foreach(size 192 512)
  add_custom_command(OUTPUT "${RECESS_SITE}/icon-${size}.png"
    COMMAND ${RECESS_RSVG} -w ${size} -h ${size} -o "${RECESS_SITE}/icon-${size}.png"
            "${CMAKE_BINARY_DIR}/icon.svg"
    DEPENDS "${CMAKE_SOURCE_DIR}/assets/art/logo.svg")
  list(APPEND RECESS_ICONS "${RECESS_SITE}/icon-${size}.png")
endforeach()
add_custom_target(recess_icons ALL DEPENDS ${RECESS_ICONS})

# The frame loop leaves main() by a JavaScript throw and keeps RunApp's frame (its engine and
# backend) alive for good. Exception-handling wrappers on that path would restore the stack
# pointer as the throw passes and free that frame for reuse: these files are built without.
set_source_files_properties(app/main.cpp engine/backend/app.cpp engine/backend/web_frame_loop.cpp
                            TARGET_DIRECTORY recess recess_engine
                            PROPERTIES COMPILE_OPTIONS "-fignore-exceptions")
