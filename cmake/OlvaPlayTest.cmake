# olva_add_play_test(NAME SCRIPT [EXPECTED FILE] [FORMS DIR...] [NOW YYYY-MM-DDTHH:MM:SS])
#
# A CTest test NAME that runs `olva play` on SCRIPT and compares its transcript, line by line,
# with EXPECTED (default: SCRIPT with the extension .expected), failing with the difference.
# The play runs with --forms for each DIR (default: the folder olva_add_form builds the forms
# into, ${CMAKE_BINARY_DIR}/forms) and --now NOW when given (else the script's `#! now`). A
# recording made with `olva desk --record` is such a script; its transcript (SCRIPT.transcript)
# is what the expected file holds.
#
# A missing expected file fails the test with the transcript printed, to be checked by eye and
# kept as the expected file.

set(_olva_compare_play ${CMAKE_CURRENT_LIST_DIR}/OlvaComparePlay.cmake)

function(olva_add_play_test name script)
  cmake_parse_arguments(PARSE_ARGV 2 PLAY "" "EXPECTED;NOW" "FORMS")
  get_filename_component(script ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT PLAY_EXPECTED)
    get_filename_component(folder ${script} DIRECTORY)
    get_filename_component(stem ${script} NAME_WLE)
    set(PLAY_EXPECTED ${folder}/${stem}.expected)
  endif()
  get_filename_component(expected ${PLAY_EXPECTED} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT PLAY_FORMS)
    set(PLAY_FORMS ${CMAKE_BINARY_DIR}/forms)
    if(DEFINED OLVA_FORM_DESCRIPTION_DIR)
      set(PLAY_FORMS ${OLVA_FORM_DESCRIPTION_DIR})
    endif()
  endif()
  if(TARGET olva)
    set(program $<TARGET_FILE:olva>)
  else()
    set(program ${OLVA_EXECUTABLE})
  endif()
  string(REPLACE ";" "|" forms "${PLAY_FORMS}")
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DOLVA=${program} -DSCRIPT=${script} -DEXPECTED=${expected} "-DFORMS=${forms}"
            -DNOW=${PLAY_NOW} -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${name}.transcript -P ${_olva_compare_play})
endfunction()
