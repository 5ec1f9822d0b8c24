# A real window: the program opens an X11 window with a GL context under a virtual X server, draws, and
# writes a screenshot. Skipped where xvfb-run is missing.
find_program(XVFB_RUN xvfb-run)
if(XVFB_RUN)
  add_test(NAME WindowedRunDrawsAFrame
    COMMAND ${CMAKE_COMMAND} -DXVFB_RUN=${XVFB_RUN} -DFOLIO=$<TARGET_FILE:folio>
      -DCOMIC=${CMAKE_SOURCE_DIR}/tests/fixtures/basic -DWORK=${CMAKE_BINARY_DIR}/windowed-run
      -P ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/windowed_run.cmake)
  set_tests_properties(WindowedRunDrawsAFrame PROPERTIES LABELS blackbox TIMEOUT 120)
endif()

# The display goes away under a windowed run: the save game is still written.
find_program(XVFB Xvfb)
if(XVFB)
  add_test(NAME WindowedRunSavesWhenTheDisplayGoes
    COMMAND bash ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/display_loss.sh $<TARGET_FILE:folio>
      ${CMAKE_SOURCE_DIR}/content FirstScene-Test ${CMAKE_BINARY_DIR}/display-loss)
  set_tests_properties(WindowedRunSavesWhenTheDisplayGoes PROPERTIES LABELS blackbox TIMEOUT 120)
endif()

# A windowed run draws the screen straight into the window: what the X server shows is the headless picture.
find_program(PYTHON3 python3)
if(XVFB AND PYTHON3)
  add_test(NAME WindowShowsTheHeadlessPicture
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/window_picture.py $<TARGET_FILE:folio>
      ${CMAKE_SOURCE_DIR}/tests/fixtures/captions ${CMAKE_BINARY_DIR}/window-picture)
  set_tests_properties(WindowShowsTheHeadlessPicture PROPERTIES LABELS blackbox TIMEOUT 120)
endif()

# Full screen on a bare X server (no window manager to grant it): the window covers the display and shows
# the whole picture scaled to it, not a crop of it.
if(XVFB AND PYTHON3)
  add_test(NAME FullScreenWithoutAWindowManagerShowsTheWholePicture
    COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/tests/cmake/scripts/window_full_screen.py $<TARGET_FILE:folio>
      ${CMAKE_SOURCE_DIR}/tests/fixtures/captions ${CMAKE_BINARY_DIR}/window-full-screen)
  set_tests_properties(FullScreenWithoutAWindowManagerShowsTheWholePicture PROPERTIES LABELS blackbox TIMEOUT 120)
endif()
