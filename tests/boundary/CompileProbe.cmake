# Compiles SOURCE (syntax only) with COMPILER and the include folders listed in INCLUDES.
#   -DEXPECT=compiles   passes when it compiles
#   -DEXPECT=fails      passes when it fails because the header MISSING is not found
# The probes include with quotes, as the project does; the probe's own folder holds no header,
# so every quoted include is looked for in the include folders alone.

file(READ ${INCLUDES} include_list)
set(include_flags)
foreach(folder ${include_list})
  list(APPEND include_flags -I${folder})
endforeach()
if(NOT include_flags)
  message(FATAL_ERROR "no include folders in ${INCLUDES}")
endif()

execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${include_flags} ${SOURCE}
  RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors)

if(EXPECT STREQUAL "compiles")
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "${SOURCE} must compile with these include folders and did not:\n${errors}")
  endif()
elseif(EXPECT STREQUAL "fails")
  if(exit_code STREQUAL "0")
    message(FATAL_ERROR "${SOURCE} compiled: ${MISSING} is reachable through ${include_list}")
  endif()
  # gcc: "fatal error: X: No such file or directory"; clang: "fatal error: 'X' file not found".
  string(REPLACE "." "\\." missing_pattern "${MISSING}")
  if(NOT errors MATCHES "${missing_pattern}'?:? (No such file|file not found)")
    message(FATAL_ERROR "${SOURCE} failed, but not for want of ${MISSING}:\n${errors}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is compiles or fails, not '${EXPECT}'")
endif()
