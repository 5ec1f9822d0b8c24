# The sound fixture comic must stay valid content.
add_test(NAME validate.sound COMMAND folio validate ${CMAKE_SOURCE_DIR}/tests/fixtures/sound)
set_tests_properties(validate.sound PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
add_test(NAME validate.sound-scenes COMMAND folio validate ${CMAKE_SOURCE_DIR}/tests/fixtures/sound-scenes)
set_tests_properties(validate.sound-scenes PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
add_test(NAME validate.attack COMMAND folio validate ${CMAKE_SOURCE_DIR}/tests/fixtures/attack)
set_tests_properties(validate.attack PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok"
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
