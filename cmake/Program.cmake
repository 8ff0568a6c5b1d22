# What a command's CMakeLists.txt calls.

add_custom_target(programs)

if(VELMORA_SANITIZE)
  add_library(runtime_settings OBJECT ${CMAKE_CURRENT_LIST_DIR}/sanitizer_options.cpp)
else()
  add_library(runtime_settings OBJECT ${CMAKE_CURRENT_LIST_DIR}/terminate.cpp)
endif()

function(velmora_add_folders)
  foreach(folder IN LISTS ARGN)
    add_subdirectory(${folder})
  endforeach()
endfunction()

function(velmora_install_link target link)
  install(CODE "file(CREATE_LINK ${target} \"\$ENV{DESTDIR}${VELMORA_ROOT}/${link}\" SYMBOLIC)")
endfunction()

# velmora_program(NAME [DESTINATION folder] [ALSO name...] [FOLDERS folder...] [LIBRARIES lib...])
#
# Builds the sources of the current folder and of FOLDERS below it, and installs the program with
# the manual pages that lie beside it. ALSO gives its further names in usr/bin. All but main.cpp is
# the library NAME_code as well, for tests that call it directly.
function(velmora_program name)
  cmake_parse_arguments(arg "" DESTINATION "ALSO;FOLDERS;LIBRARIES" ${ARGN})
  if(NOT arg_DESTINATION)
    set(arg_DESTINATION usr/bin)
  endif()

  list(TRANSFORM arg_FOLDERS APPEND /*.cpp)
  file(GLOB sources CONFIGURE_DEPENDS *.cpp ${arg_FOLDERS})
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_executable(${name} main.cpp)
  if(sources)
    add_library(${name}_code STATIC ${sources})
    target_link_libraries(${name}_code PUBLIC platform ${arg_LIBRARIES})
    target_link_libraries(${name} PRIVATE ${name}_code)
  else()
    target_link_libraries(${name} PRIVATE platform ${arg_LIBRARIES})
  endif()
  target_link_libraries(${name} PRIVATE runtime_settings)
  add_dependencies(programs ${name})

  file(GLOB pages CONFIGURE_DEPENDS *.1)
  install(TARGETS ${name} DESTINATION ${arg_DESTINATION})
  install(FILES ${pages} DESTINATION usr/share/man/man1)
  file(RELATIVE_PATH program /usr/bin /${arg_DESTINATION}/${name})
  foreach(other IN LISTS arg_ALSO)
    velmora_install_link(${program} usr/bin/${other})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${other}.1)
      velmora_install_link(${name}.1 usr/share/man/man1/${other}.1)
    endif()
  endforeach()
endfunction()
