# The installed tree works on its own: installed from the build as it is (nothing rebuilt) into a fresh
# prefix, `folio` with no comic named reads the comic installed beside it, not the source tree's. To tell
# the two apart, the installed copy is made to start in another scene.
#   cmake -DBUILD=... -DPREFIX=... -DWORK=... -P installed_run.cmake
file(REMOVE_RECURSE ${PREFIX} ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install exited ${rc}")
endif()
foreach(f bin/folio share/folio/comic/comic.yaml share/man/man1/folio.1.gz share/applications/org.inkwell.Folio.desktop
          share/icons/hicolor/scalable/apps/org.inkwell.Folio.svg share/icons/hicolor/16x16/apps/org.inkwell.Folio.png
          share/icons/hicolor/512x512/apps/org.inkwell.Folio.png share/mime/packages/org.inkwell.Folio.xml
          share/metainfo/org.inkwell.Folio.metainfo.xml share/doc/folio/LICENSE share/doc/folio/THIRD-PARTY-NOTICES.md)
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
if(EXISTS ${PREFIX}/share/folio/comic/tools)
  message(FATAL_ERROR "the comic's generator tools were installed with it")
endif()
set(comic ${PREFIX}/share/folio/comic/comic.yaml)
file(READ ${comic} text)
string(REGEX REPLACE "firstScene: [^\n]*" "firstScene: IntroScene" text "${text}")
file(WRITE ${comic} "${text}")
execute_process(COMMAND ${PREFIX}/bin/folio run --headless --frames 5 --dt 0.1 --data-dir ${WORK}/data
                        --trace ${WORK}/trace.jsonl
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed folio exited ${rc}: ${err}")
endif()
file(STRINGS ${WORK}/trace.jsonl lines)
list(GET lines -1 last)
if(NOT last MATCHES "\"frame\":5,.*\"scene\":\"IntroScene\"")
  message(FATAL_ERROR "the installed folio did not read its installed comic: ${last}")
endif()
file(REMOVE_RECURSE ${PREFIX} ${WORK})
