# Options for sanitizer and fuzzing builds; a plain build sets none of them.
option(CS_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(CS_FUZZ "Build the libFuzzer targets (clang only)" OFF)

# Included before any target, so every library, test and tool of the build
# gets the same instrumentation: a sanitizer only sees memory that code built
# with it touches.

# Fuzz targets are only worth running with the sanitizers on: a fault that
# corrupts memory quietly is the kind a fuzzer is there to find.
if(CS_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CS_FUZZ needs clang (libFuzzer); configure with -DCMAKE_CXX_COMPILER=clang++-14")
  endif()
  set(CS_SANITIZE ON CACHE BOOL "" FORCE)
endif()

if(CS_SANITIZE)
  # -fno-sanitize-recover=all: undefined behaviour stops the program with an
  # error instead of printing a line that a passing test would hide.
  set(CS_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
  add_compile_options(${CS_SANITIZER_FLAGS} -fno-omit-frame-pointer)
  add_link_options(${CS_SANITIZER_FLAGS})

  # LeakSanitizer looks for leaks at exit, after SDL has unloaded its video
  # driver stack (EGL, mesa) with dlclose. What those libraries still held
  # then looks leaked, and with the library gone the report cannot name it,
  # so no suppression can match it. Here every program keeps each library it
  # loaded until exit: their memory stays reachable, and what is left over is
  # reported with the library's name.
  file(CONFIGURE OUTPUT "${CMAKE_BINARY_DIR}/keep_libraries_loaded.cpp" CONTENT
       "// Made by cmake/Sanitizers.cmake for sanitizer builds only.\nextern \"C\" int dlclose(void*) { return 0; }\n")
  add_library(cs_keep_libraries_loaded OBJECT "${CMAKE_BINARY_DIR}/keep_libraries_loaded.cpp")
  link_libraries(cs_keep_libraries_loaded)
endif()

if(CS_FUZZ)
  # Coverage feedback for every library the targets link; each target adds
  # libFuzzer's main with -fsanitize=fuzzer itself (fuzz/CMakeLists.txt).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
