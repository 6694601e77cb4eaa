# A form project of one's own under `olva desk --watch`: olva installed into a fresh prefix, a
# project made with `olva new` from there and built, then watched_project.mjs drives the desk
# in a browser while the module's code is edited and the module copied over in place.
#   -DBUILD_TREE=<olva's build tree> -DSCRATCH=<dir> -DGENERATOR=<CMake generator> -DCXX=<C++ compiler>
#   -DNODE=<node> -DDRIVER=<watched_project.mjs>

include(${CMAKE_CURRENT_LIST_DIR}/InstalledOlva.cmake)
run("olva new" ${olva} new tabs_form ${project} --title "Tabs form")
run("configuring the project" ${CMAKE_COMMAND} -S ${project} -B ${project}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX})
run("building the project" ${CMAKE_COMMAND} --build ${project}/build)

set(ENV{OLVA_HOME} ${prefix})
set(ENV{OLVA_BIN} ${olva})
set(ENV{PROJECT} ${project})
set(ENV{FORM_SOURCE} ${project}/form/TabsForm.cpp)
execute_process(COMMAND ${NODE} --test --test-reporter=spec ${DRIVER} RESULT_VARIABLE exit_code)
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "the watched project's session failed (${exit_code})")
endif()
