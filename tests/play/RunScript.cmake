# Runs one scripted session and compares its transcript with the expected one, line by line.
#   -DOLVA=<olva program> -DSCRIPT=<x.play> -DEXPECTED=<x.expected> -DACTUAL=<file to write>
#   -DNOW=<YYYY-MM-DDTHH:MM:SS>: the start of the virtual clock, unless the script's #! now says
#   -DWITHOUT_LIBRARY=ON -DMODULE_DIR=<modules> -DSCRATCH=<dir>: the session finds the form
#     modules but no olva_Lib.so.
# The session must exit 1 when the expected transcript holds an `error` line, else 0.

include(${CMAKE_CURRENT_LIST_DIR}/CompareTranscript.cmake)

unset(ENV{OLVA_FORM_PATH})
unset(ENV{OLVA_MODULE_PATH})
unset(ENV{OLVA_TABLES})  # the goldens run on the embedded tables, never on a team's server
if(WITHOUT_LIBRARY)
  set(modules ${SCRATCH}/modules-without-library)
  file(REMOVE_RECURSE ${modules})
  file(MAKE_DIRECTORY ${modules})
  file(GLOB form_modules ${MODULE_DIR}/*.so)
  foreach(module ${form_modules})
    get_filename_component(module_name ${module} NAME)
    if(NOT module_name STREQUAL "olva_Lib.so")
      file(COPY ${module} DESTINATION ${modules})
    endif()
  endforeach()
  set(ENV{OLVA_MODULE_PATH} ${modules})
endif()

# A session recorded on the desk says its own start (#! now): that start holds.
file(STRINGS ${SCRIPT} own_start REGEX "^#! now ")
set(start --now ${NOW})
if(own_start)
  set(start)
endif()

execute_process(
  COMMAND ${OLVA} play ${start} ${SCRIPT}
  OUTPUT_VARIABLE transcript
  ERROR_VARIABLE diagnostics
  RESULT_VARIABLE exit_code)
file(WRITE ${ACTUAL} "${transcript}")

compare_transcript("${transcript}" "${exit_code}" "${diagnostics}" ${EXPECTED} ${ACTUAL} "The transcript")
