# olva_add_form(NAME FOLDER [LIBRARIES target...])
#
# A form: the module NAME.so built from FOLDER/*.cpp with the form glue, and its description
# FOLDER/NAME.json, with the folder of pictures FOLDER/NAME/ when the form has one (the
# description names its pictures "NAME/picture.png"), and the looks of its items FOLDER/looks/
# (CODE.png, as `olva icons make` draws them) built into ovxIcons.db beside the description:
# the image table of the folder of forms, searched before the working directory's for every
# look it holds. At build time the module goes to
# OLVA_FORM_MODULE_DIR and the description to OLVA_FORM_DESCRIPTION_DIR, both
# ${CMAKE_BINARY_DIR}/forms unless set before, a folder that `olva desk --forms` (and play and
# shot) takes as it stands; `cmake --install` puts them in lib/olva and share/olva/forms of the
# install prefix, where an olva installed there finds them.
#
# Beside the description goes NAME.sources: the files the form is built from and the command
# that builds it again, which `olva desk --watch` follows, so that a saved edit of the
# description, a picture or the module's code is built and shown without a build by hand.
#
# This file serves olva's own build and every form project that finds olva with
# find_package(olva); the form glue is the target olva::form_glue in both.

# A JSON list of strings.
function(_olva_json_list variable)
  set(items)
  foreach(item ${ARGN})
    string(REPLACE "\\" "\\\\" item "${item}")
    string(REPLACE "\"" "\\\"" item "${item}")
    list(APPEND items "\"${item}\"")
  endforeach()
  list(JOIN items ", " joined)
  set(${variable} "[${joined}]" PARENT_SCOPE)
endfunction()

function(olva_add_form name folder)
  cmake_parse_arguments(PARSE_ARGV 2 FORM "" "" "LIBRARIES")
  set(source_folder ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
  set(description ${source_folder}/${name}.json)
  file(GLOB sources CONFIGURE_DEPENDS ${source_folder}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "olva_add_form(${name} ${folder}): no .cpp file in ${source_folder}")
  endif()
  if(NOT EXISTS ${description})
    message(FATAL_ERROR "olva_add_form(${name} ${folder}): no description ${description}")
  endif()
  set(module_dir ${CMAKE_BINARY_DIR}/forms)
  if(DEFINED OLVA_FORM_MODULE_DIR)
    set(module_dir ${OLVA_FORM_MODULE_DIR})
  endif()
  set(description_dir ${CMAKE_BINARY_DIR}/forms)
  if(DEFINED OLVA_FORM_DESCRIPTION_DIR)
    set(description_dir ${OLVA_FORM_DESCRIPTION_DIR})
  endif()

  add_library(${name} MODULE ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${module_dir})
  target_link_libraries(${name} PRIVATE olva::form_glue ${FORM_LIBRARIES})
  # Without unique symbols a module that is unloaded is really gone, so that `olva desk
  # --watch` loads a module built again from its file.
  target_compile_options(${name} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
  if(OLVA_SANITIZE)
    target_compile_options(${name} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
    target_link_options(${name} PRIVATE -fsanitize=address,undefined)
  endif()

  set(copies ${description_dir}/${name}.json)
  add_custom_command(OUTPUT ${description_dir}/${name}.json
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${description} ${description_dir}/${name}.json
    DEPENDS ${description}
    COMMENT "Placing the form ${name}")
  set(pictures)
  if(IS_DIRECTORY ${source_folder}/${name})
    file(GLOB_RECURSE pictures CONFIGURE_DEPENDS RELATIVE ${source_folder}/${name} ${source_folder}/${name}/*)
    foreach(picture ${pictures})
      add_custom_command(OUTPUT ${description_dir}/${name}/${picture}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${source_folder}/${name}/${picture}
                ${description_dir}/${name}/${picture}
        DEPENDS ${source_folder}/${name}/${picture})
      list(APPEND copies ${description_dir}/${name}/${picture})
    endforeach()
    install(DIRECTORY ${source_folder}/${name}/ DESTINATION share/olva/forms/${name})
  endif()
  add_custom_target(${name}_description ALL DEPENDS ${copies})

  # The form's looks: FOLDER/looks/CODE.png, built into the image table of the folder of forms,
  # which the host searches before the working directory's table.
  set(looks)
  if(IS_DIRECTORY ${source_folder}/looks)
    string(MAKE_C_IDENTIFIER "${description_dir}" table_key)
    get_property(table_owner GLOBAL PROPERTY _olva_image_table_${table_key})
    if(table_owner)
      message(FATAL_ERROR "olva_add_form(${name} ${folder}): the looks of ${table_owner} already make the image "
                          "table of ${description_dir}; keep the looks of a project's forms in one looks folder")
    endif()
    set_property(GLOBAL PROPERTY _olva_image_table_${table_key} ${name})
    file(GLOB looks CONFIGURE_DEPENDS ${source_folder}/looks/*)
    if(DEFINED OLVA_EXECUTABLE)
      set(olva_program ${OLVA_EXECUTABLE})
    else()
      set(olva_program $<TARGET_FILE:olva>)
    endif()
    add_custom_command(OUTPUT ${description_dir}/ovxIcons.db
      COMMAND ${olva_program} icons build ${source_folder}/looks ${description_dir}/ovxIcons.db
      DEPENDS ${looks}
      COMMENT "Building the image table of ${name} from ${folder}/looks")
    add_custom_target(${name}_looks ALL DEPENDS ${description_dir}/ovxIcons.db)
    add_dependencies(${name} ${name}_looks)
  endif()

  file(GLOB headers CONFIGURE_DEPENDS ${source_folder}/*.h ${source_folder}/*.hpp)
  set(followed ${description} ${sources} ${headers} ${looks})
  if(looks)
    list(APPEND followed ${source_folder}/looks)
  endif()
  foreach(picture ${pictures})
    list(APPEND followed ${source_folder}/${name}/${picture})
  endforeach()
  # The folders too: a picture or source file added or taken away changes them.
  list(APPEND followed ${source_folder})
  if(IS_DIRECTORY ${source_folder}/${name})
    list(APPEND followed ${source_folder}/${name})
  endif()
  _olva_json_list(followed_json ${followed})
  _olva_json_list(build_json ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${name})
  file(GENERATE OUTPUT ${description_dir}/${name}.sources
    CONTENT "{\"sources\": ${followed_json},\n \"build\": ${build_json}}\n")
  add_dependencies(${name} ${name}_description)

  install(TARGETS ${name} LIBRARY DESTINATION lib/olva)
  install(FILES ${description} DESTINATION share/olva/forms)
endfunction()
