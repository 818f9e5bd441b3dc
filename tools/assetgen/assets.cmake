# Asset generator. Included from the top-level CMakeLists after
# find_package(SDL2 CONFIG REQUIRED) and find_package(SDL2_image CONFIG REQUIRED).
#
#   assetgen_lib  static library with the picture/sound generators and writers
#   assetgen      command line tool: assetgen OUTDIR
#   game_assets   (ALL) runs assetgen into ${CMAKE_BINARY_DIR}/assets

set(ASSETGEN_DIR "${CMAKE_CURRENT_LIST_DIR}")
get_filename_component(ASSETGEN_REPO_ROOT "${ASSETGEN_DIR}/../.." ABSOLUTE)

file(GLOB ASSETGEN_LIB_SOURCES CONFIGURE_DEPENDS "${ASSETGEN_DIR}/*.cpp")
list(REMOVE_ITEM ASSETGEN_LIB_SOURCES "${ASSETGEN_DIR}/main.cpp")
file(GLOB ASSETGEN_HEADERS CONFIGURE_DEPENDS "${ASSETGEN_DIR}/*.h")

add_library(assetgen_lib STATIC ${ASSETGEN_LIB_SOURCES} ${ASSETGEN_HEADERS})
# Consumers include headers as "tools/assetgen/CratePictures.h".
target_include_directories(assetgen_lib PUBLIC "${ASSETGEN_REPO_ROOT}")
target_compile_features(assetgen_lib PUBLIC cxx_std_20)
target_compile_options(assetgen_lib PRIVATE -Wall -Wextra -Wpedantic)
# Optimise even in Debug builds (and builds with no build type): the music
# loop is rendered sample by sample, and unoptimised that takes several
# times longer on every clean build and test run.
target_compile_options(assetgen_lib PRIVATE $<$<NOT:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>>:-O2>)
target_link_libraries(assetgen_lib PUBLIC SDL2::SDL2 SDL2_image::SDL2_image)

add_executable(assetgen "${ASSETGEN_DIR}/main.cpp")
target_compile_options(assetgen PRIVATE -Wall -Wextra -Wpedantic)
target_link_libraries(assetgen PRIVATE assetgen_lib)

set(GAME_ASSETS_DIR "${CMAKE_BINARY_DIR}/assets")
set(GAME_ASSETS_STAMP "${GAME_ASSETS_DIR}/.stamp")
add_custom_command(
    OUTPUT "${GAME_ASSETS_STAMP}"
    COMMAND assetgen "${GAME_ASSETS_DIR}"
    COMMAND "${CMAKE_COMMAND}" -E touch "${GAME_ASSETS_STAMP}"
    # The tool itself is a dependency, so any change to the generator
    # sources rebuilds it and regenerates the assets.
    DEPENDS assetgen ${ASSETGEN_LIB_SOURCES} ${ASSETGEN_HEADERS} "${ASSETGEN_DIR}/main.cpp"
    COMMENT "Generating game assets in ${GAME_ASSETS_DIR}"
    VERBATIM)
add_custom_target(game_assets ALL DEPENDS "${GAME_ASSETS_STAMP}")
