# The browser build's libraries: static WebAssembly builds of Debian's sources
# in build-web/prefix (web/build-libs.sh makes them). Included from the
# top-level CMakeLists before it looks for its libraries.

if(NOT CS_WEB_PREFIX)
  message(FATAL_ERROR "the web build needs -DCS_WEB_PREFIX=<folder of web/build-libs.sh's libraries>")
endif()
# Emscripten's toolchain searches only below its own root; our prefix is one more root.
list(APPEND CMAKE_FIND_ROOT_PATH "${CS_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${CS_WEB_PREFIX}")

# Ours, not the stand-in SDL2 files in emscripten's own root, which would
# fetch a build of SDL from the internet ("ports").
foreach(lib SDL2 SDL2_image SDL2_mixer SDL2_ttf box2d)
  find_package(${lib} CONFIG REQUIRED PATHS "${CS_WEB_PREFIX}" NO_DEFAULT_PATH)
endforeach()

# Static builds name their targets X::X-static; the game links X::X.
foreach(lib SDL2_image SDL2_mixer SDL2_ttf)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# -O2, not Release's -O3: as quick to start and to run a frame here, and
# 40 kB less to download (gzipped); -Os would save as much again but starts
# about a tenth slower.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")

# The JSON and option parsers report bad input by throwing, and their own
# files catch it (web/cmake/Program.cmake names them). Everywhere else a
# throw only ends the game, so the rest is compiled without catching:
# emscripten's exceptions send every call that may throw through a JavaScript
# wrapper and back (0.25 MB of the 2.95 MB of code, and a crossing per call).
add_compile_options(-fexceptions -sDISABLE_EXCEPTION_CATCHING=1)
add_link_options(-fexceptions)
