# docs/fields.md is generated from the field tables; this check fails when someone changes a table and
# forgets to regenerate it.
add_test(NAME docs.fields.current
  COMMAND ${CMAKE_COMMAND} -DFOLIO=$<TARGET_FILE:folio> -DDOC=${CMAKE_SOURCE_DIR}/docs/fields.md
          -DOUT=${CMAKE_CURRENT_BINARY_DIR}/fields-generated.md -P ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/fields_current.cmake)
set_tests_properties(docs.fields.current PROPERTIES LABELS content)
