# The bundled comic must always validate cleanly.
add_test(NAME validate.bundled COMMAND folio validate ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(validate.bundled PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
