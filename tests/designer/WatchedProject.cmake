# A form project of one's own under `olva desk --watch`: olva installed into a fresh prefix, a
# project made with `olva new` from there and built, then watched_project.mjs drives the desk
# in a browser while the module's code is edited and the module copied over in place.
#   -DBUILD_TREE=<olva's build tree> -DSCRATCH=<dir> -DGENERATOR=<CMake generator> -DCXX=<C++ compiler>
#   -DNODE=<node> -DDRIVER=<watched_project.mjs>

foreach(variable OLVA_HOME OLVA_FORM_PATH OLVA_MODULE_PATH OLVA_FORMS_PATH)
  unset(ENV{${variable}})
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${exit_code}):\n${output}${errors}")
  endif()
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
set(project ${SCRATCH}/tabs_form)
set(olva ${prefix}/bin/olva)

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${prefix})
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
