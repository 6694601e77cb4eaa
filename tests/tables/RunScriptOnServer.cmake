# Runs one scripted session with its tables on the test server, in a fresh database, and
# compares its transcript with the one the session gives on the embedded tables.
#   -DOLVA=<olva> -DSCRIPT=<x.play> -DEXPECTED=<x.expected> -DACTUAL=<file to write>
#   -DNOW=<start of the virtual clock> -DSTATE=<the server's state file> -DDATABASE=<name>

include(${CMAKE_CURRENT_LIST_DIR}/../play/CompareTranscript.cmake)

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

compare_transcript("${transcript}" "${exit_code}" "${diagnostics}" ${EXPECTED} ${ACTUAL} "On the server the transcript")
