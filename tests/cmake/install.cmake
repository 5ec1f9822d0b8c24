# The installed program finds the comic installed beside it (tests/cmake/scripts/installed_run.cmake).
add_test(NAME InstalledFolioReadsTheComicInstalledBesideIt
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-test/prefix
          -DWORK=${CMAKE_BINARY_DIR}/install-test/work -P ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/installed_run.cmake)
set_tests_properties(InstalledFolioReadsTheComicInstalledBesideIt PROPERTIES LABELS content
  ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
