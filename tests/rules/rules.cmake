# The house rules as fast checks (ctest -R Rules).

if(Python3_Interpreter_FOUND)
  add_test(NAME Rules.IncludeLinesKeepTheRooms
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/rules/include_rules.py ${CMAKE_SOURCE_DIR})
  # The rule itself, on scratch copies of the code with one rule broken each.
  add_test(NAME Rules.IncludeRuleCatchesBrokenRules
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/rules/include_rules_test.py ${CMAKE_SOURCE_DIR})
  add_test(NAME Rules.GeneratedDataIsWhatItsGeneratorsWrite
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/rules/generated_data.py ${CMAKE_SOURCE_DIR})
else()
  message(STATUS "python3 not found: the include-rule and generated-data checks are not run")
endif()

# The shipped data, as the game itself checks it.
add_test(NAME Rules.ShippedDataPassesCheckData COMMAND cratestack --check-data)
set_tests_properties(Rules.ShippedDataPassesCheckData PROPERTIES
  ENVIRONMENT "CRATESTACK_DATA=${CMAKE_SOURCE_DIR}/data;SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
