# Makes the su under ${root} set-uid, provided that nobody but root can change what it reads or runs.

function(refuse reason)
  message(FATAL_ERROR "su is not made set-uid: ${reason}")
endfunction()

# Stops the installation if find, with these arguments, finds anything.
function(refuse_writable)
  execute_process(COMMAND find ${ARGN} -print -quit OUTPUT_VARIABLE found COMMAND_ERROR_IS_FATAL ANY)
  if(found)
    refuse("someone other than root can write ${found}")
  endif()
endfunction()

# su goes by the name that it was built with, so that name must be the very folder checked here.
if(NOT "$ENV{DESTDIR}" STREQUAL "")
  refuse("with DESTDIR, the root that it will read cannot be checked")
endif()
file(REAL_PATH "${root}/" folder)
if(NOT folder STREQUAL root)
  refuse("the root ${root} is only another name for ${folder}")
endif()

# The cache of ps is its group's to write, and means nothing to su.
refuse_writable("${root}" ! -type l ! "(" -type f -name ps_data ")" "(" ! -user 0 -o -perm /022 ")")

execute_process(COMMAND find "${root}" -type l -printf "%p;" OUTPUT_VARIABLE links
                COMMAND_ERROR_IS_FATAL ANY)
foreach(link ${links})
  file(READ_SYMLINK "${link}" target)
  cmake_path(REPLACE_FILENAME link "${target}" OUTPUT_VARIABLE target)
  cmake_path(IS_PREFIX root "${target}" NORMALIZE inside)
  if(NOT inside)
    refuse("the link ${link} leads out of the root")
  endif()
endforeach()

# Above the root a sticky folder will do, since nobody can move root's own entries out of it.
while(NOT folder STREQUAL "/")
  cmake_path(GET folder PARENT_PATH folder)
  refuse_writable("${folder}" -maxdepth 0 "(" ! -user 0 -o -perm /022 ! -perm -1000 ")")
endwhile()

file(CHMOD "${root}/usr/bin/su" PERMISSIONS SETUID OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
