# Runs one scripted session with its tables on the test server, in a fresh database, and
# compares its transcript with the one the session gives on the embedded tables.
#   -DOLVA=<olva> -DSCRIPT=<x.play> -DEXPECTED=<x.expected> -DACTUAL=<file to write>
#   -DNOW=<start of the virtual clock> -DSTATE=<the server's state file> -DDATABASE=<name>

unset(ENV{OLVA_FORM_PATH})
unset(ENV{OLVA_MODULE_PATH})
unset(ENV{OLVA_TABLES})
file(STRINGS ${STATE} folder LIMIT_COUNT 1)
file(GLOB server_bins /usr/lib/postgresql/*/bin)
list(SORT server_bins COMPARE NATURAL)
list(POP_BACK server_bins bindir)
set(admin "postgresql:///postgres?host=${folder}&user=olva")
set(uri "postgresql:///${DATABASE}?host=${folder}&user=olva")

execute_process(COMMAND ${bindir}/psql -X -q -v ON_ERROR_STOP=1 ${admin}
  -c "DROP DATABASE IF EXISTS ${DATABASE} WITH (FORCE)" -c "CREATE DATABASE ${DATABASE}"
  RESULT_VARIABLE made ERROR_VARIABLE why)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "cannot make the database ${DATABASE}: ${why}")
endif()

execute_process(
  COMMAND ${OLVA} play --tables ${uri} --now ${NOW} ${SCRIPT}
  OUTPUT_VARIABLE transcript
  ERROR_VARIABLE diagnostics
  RESULT_VARIABLE exit_code)
file(WRITE ${ACTUAL} "${transcript}")
execute_process(COMMAND ${bindir}/psql -X -q ${admin} -c "DROP DATABASE IF EXISTS ${DATABASE} WITH (FORCE)")

file(READ ${EXPECTED} expected)
set(expected_exit 0)
if(expected MATCHES "(^|\n)error ")
  set(expected_exit 1)
endif()
if(NOT transcript STREQUAL expected)
  execute_process(COMMAND diff -u ${EXPECTED} ${ACTUAL} OUTPUT_VARIABLE difference)
  message(FATAL_ERROR "On the server the transcript differs from ${EXPECTED} (got ${ACTUAL}):\n${difference}${diagnostics}")
endif()
if(NOT exit_code STREQUAL expected_exit)
  message(FATAL_ERROR "olva play exited with ${exit_code}, expected ${expected_exit}\n${diagnostics}")
endif()
