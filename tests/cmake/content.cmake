# Every broken content file goes through `folio validate`, which must exit 1 and name FILE:LINE:COL.
set(FOLIO_BROKEN_CORPUS ${CMAKE_SOURCE_DIR}/tests/fixtures/broken)
file(GLOB FOLIO_BROKEN_CASES CONFIGURE_DEPENDS ${FOLIO_BROKEN_CORPUS}/scenes/*.yaml)
foreach(case_file ${FOLIO_BROKEN_CASES})
  get_filename_component(case ${case_file} NAME_WE)
  add_test(NAME validate.broken.${case}
    COMMAND ${CMAKE_COMMAND} -DFOLIO=$<TARGET_FILE:folio> -DCORPUS=${FOLIO_BROKEN_CORPUS} -DCASE=${case}
            -DWORK=${CMAKE_CURRENT_BINARY_DIR}/validate-broken -P ${FOLIO_BROKEN_CORPUS}/validate_case.cmake)
  set_tests_properties(validate.broken.${case} PROPERTIES LABELS content
    ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endforeach()

add_test(NAME validate.basic COMMAND folio validate ${CMAKE_SOURCE_DIR}/tests/fixtures/basic)
set_tests_properties(validate.basic PROPERTIES LABELS content PASS_REGULAR_EXPRESSION "^ok")

# The fuzz build instruments the engine too, so the fuzzer sees coverage inside the loader.
if(FOLIO_FUZZ)
  foreach(layer folio_platform folio_comic folio_app folio_cli)
    target_compile_options(${layer} PRIVATE -fsanitize=fuzzer-no-link,address)
    target_link_options(${layer} INTERFACE -fsanitize=address)
  endforeach()
endif()
