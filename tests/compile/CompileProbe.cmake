# Compiles SOURCE (syntax only) with COMPILER and the include folders listed in INCLUDES, with
# PROBE_CASE defined unless it is "-".
#   -DEXPECT=compiles                 passes when it compiles
#   -DEXPECT=fails -DERROR=H:missing  passes when it fails because the header H is not found
#   -DEXPECT=fails -DERROR=text       passes when it fails with text in the compiler's errors
# The probes include with quotes, as the project does; the probes' own folder holds no header,
# so every quoted include is looked for in the include folders alone.

file(READ ${INCLUDES} include_list)
set(flags -std=c++20 -fsyntax-only)
foreach(folder ${include_list})
  list(APPEND flags -I${folder})
endforeach()
if(NOT include_list)
  message(FATAL_ERROR "no include folders in ${INCLUDES}")
endif()
if(NOT PROBE_CASE STREQUAL "-")
  list(APPEND flags -D${PROBE_CASE})
endif()

execute_process(COMMAND ${COMPILER} ${flags} ${SOURCE}
  RESULT_VARIABLE exit_code OUTPUT_VARIABLE output ERROR_VARIABLE errors)

if(EXPECT STREQUAL "compiles")
  if(NOT exit_code STREQUAL "0")
    message(FATAL_ERROR "${SOURCE} (${PROBE_CASE}) must compile and did not:\n${errors}")
  endif()
elseif(EXPECT STREQUAL "fails")
  if(exit_code STREQUAL "0")
    message(FATAL_ERROR "${SOURCE} (${PROBE_CASE}) compiled, with the include folders ${include_list}")
  endif()
  if(ERROR MATCHES "^(.*):missing$")
    # gcc: "fatal error: H: No such file or directory"; clang: "fatal error: 'H' file not found".
    string(REPLACE "." "\\." header_pattern "${CMAKE_MATCH_1}")
    set(pattern "${header_pattern}'?:? (No such file|file not found)")
  else()
    string(REGEX REPLACE "([][.*+?^$()|\\])" "\\\\\\1" pattern "${ERROR}")
  endif()
  if(NOT errors MATCHES "${pattern}")
    message(FATAL_ERROR "${SOURCE} (${PROBE_CASE}) failed, but not with \"${ERROR}\":\n${errors}")
  endif()
else()
  message(FATAL_ERROR "EXPECT is compiles or fails, not '${EXPECT}'")
endif()
