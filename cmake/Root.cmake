# The root: the install prefix, under which the programs look for the system's own files.

if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX ${PROJECT_BINARY_DIR}/root CACHE PATH "The system's root" FORCE)
endif()
string(REGEX REPLACE "/+$" "" VELMORA_ROOT "${CMAKE_INSTALL_PREFIX}")
set(CMAKE_INSTALL_MESSAGE NEVER)

configure_file(${CMAKE_CURRENT_LIST_DIR}/CheckRoot.cmake.in CheckRoot.cmake @ONLY)
install(SCRIPT ${PROJECT_BINARY_DIR}/CheckRoot.cmake)

foreach(folder etc sbin usr/bin usr/lib/locale usr/share/man/man1 var/adm)
  install(DIRECTORY DESTINATION ${folder})
endforeach()
