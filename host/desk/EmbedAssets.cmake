# Writes the desk's page and script into a header as raw string literals. The script is the
# files given joined in their order inside one strict function scope.
#   cmake -DPAGE=desk.html -DSCRIPTS=a.js,b.js,desk.js -DOUTPUT=PageAssets.generated.h -P EmbedAssets.cmake
set(delimiter "olva_asset")

function(check_embeddable file content)
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the text )${delimiter}\" and cannot be embedded")
  endif()
endfunction()

function(embed variable file into)
  file(READ ${file} content)
  check_embeddable(${file} "${content}")
  set(${into} "${${into}}inline constexpr std::string_view ${variable} = R\"${delimiter}(${content})${delimiter}\";\n\n" PARENT_SCOPE)
endfunction()

function(embed_joined variable files into)
  set(content "'use strict';\n\n(() => {\n")
  foreach(file ${files})
    file(READ ${file} part)
    check_embeddable(${file} "${part}")
    get_filename_component(name ${file} NAME)
    string(APPEND content "// ---- ${name}\n${part}\n")
  endforeach()
  string(APPEND content "})();\n")
  set(${into} "${${into}}inline constexpr std::string_view ${variable} = R\"${delimiter}(${content})${delimiter}\";\n\n" PARENT_SCOPE)
endfunction()

set(header "#pragma once\n// Generated from host/desk/page/ at build time; edit the page and script there.\n\n#include <string_view>\n\nnamespace host::desk::assets {\n\n")
embed(page ${PAGE} header)
string(REPLACE "," ";" scripts "${SCRIPTS}")
embed_joined(script "${scripts}" header)
string(APPEND header "}  // namespace host::desk::assets\n")

# Rewrite only on a change, so that a rebuild compiles nothing that did not change.
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} previous)
  if(previous STREQUAL header)
    return()
  endif()
endif()
file(WRITE ${OUTPUT} "${header}")
