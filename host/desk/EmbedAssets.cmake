# Writes the desk's page, its script modules and the named keys the page forwards into a header
# as raw string literals, so that the desk serves exactly what it was built with.
#   cmake -DPAGE=desk.html -DMODULES=a.js,b.js -DTEST_HOOKS=test-hooks.js -DKEYS=PageKeys.json
#         -DOUTPUT=PageAssets.generated.h -P EmbedAssets.cmake
# A module imports its neighbours by relative path ('./windows.js'); each import gets the
# token placeholder, which the desk fills in as it serves the module, since a browser sends a
# module's request with no header of the page's own.
set(delimiter "olva_asset")

function(check_embeddable file content)
  string(FIND "${content}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${file} holds the text )${delimiter}\" and cannot be embedded")
  endif()
endfunction()

function(literal content into)
  set(${into} "R\"${delimiter}(${content})${delimiter}\"" PARENT_SCOPE)
endfunction()

function(module_source file into)
  file(READ ${file} content)
  check_embeddable(${file} "${content}")
  string(REGEX REPLACE "from '\\./([a-z-]+\\.js)'" "from './\\1?token={{TOKEN}}'" content "${content}")
  set(${into} "${content}" PARENT_SCOPE)
endfunction()

# The keys the page forwards to the host besides characters, as a module of the page and as
# the desk's table (the host key each one is).
file(READ ${KEYS} keys)
string(JSON count LENGTH "${keys}")
math(EXPR last "${count} - 1")
set(key_values "")
set(key_table "")
foreach(index RANGE ${last})
  string(JSON key GET "${keys}" ${index} key)
  string(JSON host_key GET "${keys}" ${index} hostKey)
  string(JSON character ERROR_VARIABLE no_character GET "${keys}" ${index} character)
  if(no_character)
    set(character "")
  endif()
  string(APPEND key_values "  '${key}',\n")
  string(APPEND key_table "    {\"${key}\", ${host_key}, \"${character}\"},\n")
endforeach()
set(form_keys_module "// Generated from host/desk/PageKeys.json, which the desk's table of keys is made from too.\n// The keys the host takes besides characters (KeyboardEvent.key values).\nexport const namedKeys = [\n${key_values}];\n")

set(header "#pragma once\n// Generated from host/desk/page/ and host/desk/PageKeys.json at build time; edit them there.\n\n#include <array>\n#include <string_view>\n\nnamespace host::desk::assets {\n\n")
file(READ ${PAGE} page)
check_embeddable(${PAGE} "${page}")
literal("${page}" page_literal)
string(APPEND header "inline constexpr std::string_view page = ${page_literal};\n\n")

string(APPEND header "struct PageModule {\n    std::string_view path;\n    std::string_view source;  // with {{TOKEN}} where the token goes\n};\n\n")
string(REPLACE "," ";" modules "${MODULES}")
list(LENGTH modules module_count)
math(EXPR module_count "${module_count} + 1")
string(APPEND header "// The page's script: desk.js starts it and imports the others.\ninline constexpr std::array<PageModule, ${module_count}> modules{{\n")
foreach(file ${modules})
  get_filename_component(name ${file} NAME)
  module_source(${file} source)
  literal("${source}" source_literal)
  string(APPEND header "    {\"/${name}\", ${source_literal}},\n")
endforeach()
literal("${form_keys_module}" keys_literal)
string(APPEND header "    {\"/form-keys.js\", ${keys_literal}},\n}};\n\n")

module_source(${TEST_HOOKS} hooks)
literal("${hooks}" hooks_literal)
string(APPEND header "// What browser tests wait on, served and loaded only by a desk started for tests.\ninline constexpr PageModule testHooks{\"/test-hooks.js\", ${hooks_literal}};\n\n")
string(APPEND header "}  // namespace host::desk::assets\n")

# The named keys as the desk's table, included by PageKeys.cpp.
set(keys_header "// Generated from host/desk/PageKeys.json at build time; edit it there.\n${key_table}")

function(write_if_changed file content)
  # Rewrite only on a change, so that a rebuild compiles nothing that did not change.
  if(EXISTS ${file})
    file(READ ${file} previous)
    if(previous STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE ${file} "${content}")
endfunction()
write_if_changed(${OUTPUT} "${header}")
write_if_changed(${KEYS_OUTPUT} "${keys_header}")
