# Runs folio in a window for a few frames and checks that it exits 0 and wrote a non-empty screenshot.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{SDL_VIDEODRIVER} "x11")
execute_process(
  COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${FOLIO} run ${COMIC} --frames 20
    --data-dir ${WORK}/data --screenshot 20:${WORK}/window.png
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "windowed run exited ${rc}\n${out}\n${err}")
endif()
file(SIZE ${WORK}/window.png size)
if(size LESS 100)
  message(FATAL_ERROR "windowed run wrote no screenshot")
endif()
