# What both project tests begin with: olva installed into a fresh prefix under SCRATCH, as a
# person installs it, with nothing of the caller's environment choosing forms or modules.
# Gives run(<what> <command...>), which fails the test with the command's output when it
# fails and leaves its standard output in `output`, and the variables prefix, project (where
# the test makes its project) and olva (the installed command).
#   needs -DBUILD_TREE=<olva's build tree> -DSCRATCH=<dir>

foreach(variable OLVA_HOME OLVA_FORM_PATH OLVA_MODULE_PATH OLVA_FORMS_PATH)
  unset(ENV{${variable}})
endforeach()

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "${what} failed (${exit_code}):\n${output}${errors}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(prefix ${SCRATCH}/prefix)
set(project ${SCRATCH}/tabs_form)
set(olva ${prefix}/bin/olva)

run("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_TREE} --prefix ${prefix})
