# The bundled comic must always validate cleanly, without a warning either.
add_test(NAME validate.bundled COMMAND folio validate --strict ${CMAKE_SOURCE_DIR}/content)
set_tests_properties(validate.bundled PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok\n"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
