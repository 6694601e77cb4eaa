# The judgement both script runners make of a session: its transcript must equal the expected
# one line by line, and it must exit 1 when the expected transcript holds an `error` line, else 0.
#   compare_transcript(<transcript> <exit code> <diagnostics> <expected file> <actual file> <where>)
# where names the session in the failure ("The transcript", "On the server the transcript").

function(compare_transcript transcript exit_code diagnostics expected_file actual_file where)
  file(READ ${expected_file} expected)
  set(expected_exit 0)
  if(expected MATCHES "(^|\n)error ")
    set(expected_exit 1)
  endif()
  if(NOT transcript STREQUAL expected)
    execute_process(COMMAND diff -u ${expected_file} ${actual_file} OUTPUT_VARIABLE difference)
    message(FATAL_ERROR "${where} differs from ${expected_file} (got ${actual_file}):\n${difference}${diagnostics}")
  endif()
  if(NOT exit_code STREQUAL expected_exit)
    message(FATAL_ERROR "olva play exited with ${exit_code}, expected ${expected_exit}\n${diagnostics}")
  endif()
endfunction()
