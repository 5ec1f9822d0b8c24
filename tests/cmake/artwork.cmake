# The artwork fixture comic must stay valid content.
add_test(NAME validate.artwork COMMAND folio validate ${CMAKE_SOURCE_DIR}/tests/fixtures/artwork)
set_tests_properties(validate.artwork PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok")
