# A form project of one's own against an installed olva, as a person makes one: olva installed
# into a fresh prefix, `olva new` from there, the project built on its own with find_package,
# its own test run with ctest, its form checked and played from the prefix (the transcript
# compared line by line), then
# installed beside olva's forms and played again without --forms.
#   -DBUILD_TREE=<olva's build tree> -DSCRATCH=<dir> -DSCRIPT=<x.play> -DEXPECTED=<x.expected>
#   -DGENERATOR=<CMake generator> -DCXX=<C++ compiler>

include(${CMAKE_CURRENT_LIST_DIR}/InstalledOlva.cmake)

include(${CMAKE_CURRENT_LIST_DIR}/../play/CompareTranscript.cmake)

function(play_and_compare what)
  execute_process(COMMAND ${olva} play --now 1994-05-18T10:20:30 ${ARGN} ${SCRIPT}
    RESULT_VARIABLE exit_code OUTPUT_VARIABLE transcript ERROR_VARIABLE errors)
  file(WRITE ${SCRATCH}/${what}.actual "${transcript}")
  compare_transcript("${transcript}" "${exit_code}" "${errors}" ${EXPECTED} ${SCRATCH}/${what}.actual
    "${what}: the transcript")
endfunction()

run("olva help" ${olva} help module)
if(NOT output MATCHES "^# The module API")
  message(FATAL_ERROR "olva help module did not print the installed reference:\n${output}")
endif()
run("olva new" ${olva} new tabs_form ${project} --title "Tabs form")
# Looks of its own for its top tabs, built into the project's image table.
run("olva icons make" ${olva} icons make 501 ${project}/form/looks --top-tab)
# With the project's own warnings as errors: what `olva new` writes and the headers a form
# includes from the installation compile without one.
run("configuring the project" ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror")
run("building the project" ${CMAKE_COMMAND} --build ${project}/build)

if(NOT EXISTS ${project}/build/forms/ovxIcons.db)
  message(FATAL_ERROR "the project's looks were not built into ${project}/build/forms/ovxIcons.db")
endif()
run("the project's own test" ${CMAKE_CTEST_COMMAND} --test-dir ${project}/build --output-on-failure)
if(NOT output MATCHES "100% tests passed, 0 tests failed out of 1\n")
  message(FATAL_ERROR "the project's own test did not run and pass:\n${output}")
endif()

run("olva check" ${olva} check --forms ${project}/build/forms "Tabs form")
if(NOT output MATCHES ": clean\n$")
  message(FATAL_ERROR "olva check found breaches in the new form:\n${output}")
endif()
play_and_compare(built --forms ${project}/build/forms)

run("installing the project" ${CMAKE_COMMAND} --install ${project}/build)
if(NOT EXISTS ${prefix}/lib/olva/tabs_form.so OR NOT EXISTS ${prefix}/share/olva/forms/tabs_form/topTab.png)
  message(FATAL_ERROR "the project did not install beside olva's forms in ${prefix}")
endif()
play_and_compare(installed)
