# The olva command starts without libpq and the libraries it brings: they come with the store on
# a PostgreSQL server, a module loaded only when a server is named.
#   -DOLVA=<olva>
execute_process(COMMAND ldd ${OLVA} OUTPUT_VARIABLE libraries RESULT_VARIABLE exit_code)
if(NOT exit_code EQUAL 0)
  message(FATAL_ERROR "ldd ${OLVA} failed (${exit_code})")
endif()
foreach(unwanted libpq libssl libcrypto libgssapi libldap)
  if(libraries MATCHES "${unwanted}[.-]")
    message(FATAL_ERROR "olva maps ${unwanted} at its start:\n${libraries}")
  endif()
endforeach()
