# The browser build of the game: cratestack.js and cratestack.wasm, with the
# game's data packed into cratestack.data, served by web/page/index.html.
# Included from the top-level CMakeLists in place of the desktop programs.

set(CS_WEB_DIR "${CMAKE_SOURCE_DIR}/web")
# The data folder web/pack-data.sh made: data/, assets/ and fonts/.
if(NOT CS_WEB_GAME_FILES)
  message(FATAL_ERROR "the web build needs -DCS_WEB_GAME_FILES=<folder made by web/pack-data.sh>")
endif()

# The command line (CLI11's templates, a tenth of all the code) runs once, at
# start: compiled for size, it is 0.02 MB less to download (gzipped).
set_source_files_properties(app/Options.cpp PROPERTIES COMPILE_OPTIONS -Os)

# The files that catch what the parsers throw, and those the throws pass
# through on their way there: only these run destructors and catch blocks.
set_property(SOURCE app/Options.cpp platform/data/JsonReader.cpp platform/data/SceneLoader.cpp
             platform/data/AdConfigLoader.cpp APPEND PROPERTY COMPILE_OPTIONS -sDISABLE_EXCEPTION_CATCHING=0)

add_executable(cratestack_web web/WebMain.cpp)
set_target_properties(cratestack_web PROPERTIES OUTPUT_NAME cratestack SUFFIX ".js")
target_compile_options(cratestack_web PRIVATE ${CS_WARNINGS})
target_link_libraries(cratestack_web PRIVATE cratestack_app)

target_link_options(cratestack_web PRIVATE
  # SDL's sound code calls emscripten's JavaScript helpers autoResumeAudioContext
  # (starts sound on the first tap) and dynCall, which are only linked in when
  # asked for by name. The names start with $, which CMake would mangle, so the
  # flag lives in a response file.
  "@${CS_WEB_DIR}/cmake/link-flags.rsp"
  # The crates need more than the default 16 MB now and then.
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  # SDL's renderer uses no WebGL extension beyond those emscripten always
  # turns on; turning on every other one the browser has took 0.15 s of the
  # start at CPU x4 (with WebGL in software).
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # Only a browser page loads it: no Node.js or worker start-up code.
  -sENVIRONMENT=web
  # Saves live in IndexedDB (web/saves.js); the tab's comings and goings
  # pause and resume the game (web/tab.js).
  "--pre-js=${CS_WEB_DIR}/saves.js"
  # The browser decodes the Ogg sounds before the game starts (web/sounds.js).
  "--pre-js=${CS_WEB_DIR}/sounds.js"
  --use-preload-plugins
  "--pre-js=${CS_WEB_DIR}/tab.js"
  # The browser test asks the running game where it is and what it holds.
  # The page tells the game how the browser keeps its saves.
  "-sEXPORTED_FUNCTIONS=[_main,_cratestack_report,_cratestack_object_position,_cratestack_sound_state,_cratestack_bot_would_tap,_cratestack_reduced_motion,_cratestack_storage_trouble,_cratestack_storage_persisted,_malloc,_free]"
  "-sEXPORTED_RUNTIME_METHODS=[ccall]"
  # What the menu reads, at the paths web/WebMain.cpp points it at; the
  # rest of the assets are a second package (web/build.sh).
  "--preload-file=${CS_WEB_GAME_FILES}/data@/game/data"
  "--preload-file=${CS_WEB_GAME_FILES}/menu-assets@/game/assets"
  "--preload-file=${CS_WEB_GAME_FILES}/fonts@/game/assets/fonts")
# Relink when the packed data or the page's JavaScript changes.
set_property(TARGET cratestack_web APPEND PROPERTY LINK_DEPENDS
  "${CS_WEB_DIR}/saves.js" "${CS_WEB_DIR}/sounds.js" "${CS_WEB_DIR}/tab.js" "${CS_WEB_DIR}/cmake/link-flags.rsp" "${CS_WEB_GAME_FILES}/.stamp")

# The same game as a command-line program for Node.js, for the cross-build
# replay check (web/test/cross_replay.py): the browser build's code, compiled
# by the same compiler against the same libraries, so it computes exactly
# what the page does, but takes the desktop's flags (--headless, --record,
# --replay, --watch, --report) and reads and writes real files.
add_executable(cratestack_node app/main.cpp)
set_target_properties(cratestack_node PROPERTIES SUFFIX ".js")
target_compile_options(cratestack_node PRIVATE ${CS_WARNINGS})
target_link_libraries(cratestack_node PRIVATE cratestack_app)
target_link_options(cratestack_node PRIVATE
  "@${CS_WEB_DIR}/cmake/link-flags.rsp"
  -sENVIRONMENT=node
  -sNODERAWFS=1
  -sEXIT_RUNTIME=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432)
