# A session whose table server cannot be reached does not start: exit 2, and a message that
# names the server without its password and says what to try.
#   -DOLVA=<olva> -DSCRIPT=<any script> -DSCRATCH=<a folder for the desk's data>
set(uri "postgresql://olva:s3cret-word@/olva?host=/nonexistent/olva-test&password=another-s3cret")
execute_process(COMMAND ${OLVA} play --tables ${uri} ${SCRIPT}
  OUTPUT_VARIABLE transcript ERROR_VARIABLE diagnostics RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 2)
  message(FATAL_ERROR "olva play exited with ${exit_code}, expected 2 (not started)\n${transcript}${diagnostics}")
endif()
if(diagnostics MATCHES "s3cret")
  message(FATAL_ERROR "the message shows a password:\n${diagnostics}")
endif()
foreach(wanted "olva play: cannot reach the table server postgresql://olva@/olva\\?host=/nonexistent/olva-test" "pg_isready")
  if(NOT diagnostics MATCHES "${wanted}")
    message(FATAL_ERROR "the message lacks \"${wanted}\":\n${diagnostics}")
  endif()
endforeach()
if(NOT transcript STREQUAL "")
  message(FATAL_ERROR "a refused session ran:\n${transcript}")
endif()

# OLVA_TABLES names the server when --tables does not.
set(ENV{OLVA_TABLES} ${uri})
execute_process(COMMAND ${OLVA} play ${SCRIPT} OUTPUT_QUIET ERROR_VARIABLE diagnostics RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 2 OR NOT diagnostics MATCHES "cannot reach the table server" OR diagnostics MATCHES "s3cret")
  message(FATAL_ERROR "OLVA_TABLES is not taken as --tables (exit ${exit_code}):\n${diagnostics}")
endif()

# The desk refuses to start the same way, before it listens.
file(REMOVE_RECURSE ${SCRATCH})
execute_process(COMMAND ${OLVA} desk --dir ${SCRATCH} --tables ${uri} --port 0
  OUTPUT_VARIABLE address ERROR_VARIABLE diagnostics RESULT_VARIABLE exit_code TIMEOUT 20)
if(NOT exit_code EQUAL 2 OR NOT diagnostics MATCHES "olva desk: cannot reach the table server postgresql://olva@/olva"
   OR diagnostics MATCHES "s3cret" OR NOT address STREQUAL "")
  message(FATAL_ERROR "the desk did not refuse the server (exit ${exit_code}):\n${address}${diagnostics}")
endif()
