# Inside the engine layer each module includes only the modules below it (tests/cmake/scripts/module_order.py).
find_program(PYTHON3_FOR_LAYERS python3)
if(PYTHON3_FOR_LAYERS)
  add_test(NAME EngineModulesIncludeOnlyTheModulesBelowThem
    COMMAND ${PYTHON3_FOR_LAYERS} ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/module_order.py ${CMAKE_SOURCE_DIR}/src/platform)
  set_tests_properties(EngineModulesIncludeOnlyTheModulesBelowThem PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok")
endif()
