# Fails when docs/fields.md is not what `folio fields` writes from the field tables today.
#   cmake -DFOLIO=... -DDOC=docs/fields.md -DOUT=scratch.md -P fields_current.cmake
execute_process(COMMAND "${FOLIO}" fields "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "folio fields failed (${rc}): ${err}")
endif()
file(READ "${OUT}" generated)
file(READ "${DOC}" committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "docs/fields.md is out of date with the field tables: run `build/folio fields docs/fields.md` "
                      "and commit the result")
endif()
