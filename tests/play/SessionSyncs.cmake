# olva play syncs nothing of a session on its own copy of the data, which goes when the session
# ends, and syncs the writes of a session in a directory of the user's (--dir) as the desk does.
# The script writes a note to its table; SYNC_COUNTER, preloaded, counts the syncs asked for.
#   -DOLVA=<olva> -DSCRIPT=<a script that writes a note> -DSYNC_COUNTER=<the preloaded library>
#   -DDEMO=<the demonstration data> -DSCRATCH=<a folder>
unset(ENV{OLVA_TABLES})
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
file(COPY ${DEMO}/ DESTINATION ${SCRATCH}/own-data)

function(syncs_of what out)
  set(ENV{LD_PRELOAD} ${SYNC_COUNTER})
  set(ENV{OLVA_SYNC_COUNT} ${SCRATCH}/${what}.syncs)
  execute_process(COMMAND ${OLVA} play --now 1994-05-18T10:20:30 ${ARGN} ${SCRIPT}
    RESULT_VARIABLE exit_code OUTPUT_QUIET ERROR_VARIABLE errors)
  unset(ENV{LD_PRELOAD})
  if(NOT exit_code EQUAL 0)
    message(FATAL_ERROR "${what}: olva play exited with ${exit_code}\n${errors}")
  endif()
  file(STRINGS ${SCRATCH}/${what}.syncs count)
  set(${out} ${count} PARENT_SCOPE)
endfunction()

syncs_of(own-copy own_copy)
if(NOT own_copy EQUAL 0)
  message(FATAL_ERROR "a session on its own copy of the data asked for ${own_copy} syncs, none wanted")
endif()
syncs_of(users-directory users_directory --dir ${SCRATCH}/own-data)
if(NOT users_directory GREATER 0)
  message(FATAL_ERROR "a session in a directory of the user's synced none of its writes")
endif()
