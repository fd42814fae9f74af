# A user's Release build: configures the project with CMAKE_BUILD_TYPE=Release in its own build
# tree, compiles the files that meet GCC 12's -Wrestrict false positive at -O3 (warnings are
# errors) and the one that refuses NDEBUG, and checks that no compile line defines NDEBUG.
#   cmake -DSOURCE_DIR=<repo> -DPROBE_DIR=<dir> -DCXX=<compiler> [-DLAUNCHER=ccache]
#         -P release_build.cmake
foreach(var SOURCE_DIR PROBE_DIR CXX)
  if(NOT ${var})
    message(FATAL_ERROR "release_build.cmake needs -D${var}=...")
  endif()
endforeach()
set(configure_args -S "${SOURCE_DIR}" -B "${PROBE_DIR}" -G Ninja -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX} -DRECESS_TESTS=OFF -DRECESS_BENCH=ON)
if(LAUNCHER)
  list(APPEND configure_args -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
endif()
execute_process(COMMAND ${CMAKE_COMMAND} ${configure_args} RESULT_VARIABLE status
                OUTPUT_QUIET ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Release configure failed:\n${output}")
endif()

file(READ "${PROBE_DIR}/compile_commands.json" commands)
if(commands MATCHES "-DNDEBUG")
  message(FATAL_ERROR "a Release compile line defines NDEBUG: the asserts would be compiled out")
endif()

set(objects
  CMakeFiles/recess_engine.dir/engine/engine.cpp.o
  CMakeFiles/recess_text.dir/localisation/texts.cpp.o
  bench/CMakeFiles/frame_bench.dir/frame_bench.cpp.o)
execute_process(COMMAND ${CMAKE_COMMAND} --build "${PROBE_DIR}" -j2 --target ${objects}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Release compile failed:\n${output}")
endif()
message(STATUS "Release configure and compile: fine, NDEBUG nowhere")
