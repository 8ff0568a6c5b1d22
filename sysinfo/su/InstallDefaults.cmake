# Installs the defaults file under ${root}, unless there is one: it may have been edited.

if(NOT EXISTS "${root}/etc/default/su")
  file(COPY "${CMAKE_CURRENT_LIST_DIR}/default/su" DESTINATION "${root}/etc/default"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
