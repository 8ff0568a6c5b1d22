# Makes the su under ${root} set-uid, provided that nobody but root can change what it reads or runs.

# Stops the installation if find, with these arguments, finds anything.
function(refuse_any)
  execute_process(COMMAND find ${ARGN} -print -quit OUTPUT_VARIABLE found COMMAND_ERROR_IS_FATAL ANY)
  if(found)
    message(FATAL_ERROR "su is not made set-uid: someone other than root can write ${found}")
  endif()
endfunction()

file(REAL_PATH "${root}/" folder)

# The cache of ps is its group's to write, and means nothing to su.
refuse_any("${folder}" ! -type l ! -name ps_data "(" ! -user 0 -o -perm /022 ")")

# Above the root a sticky folder will do, since nobody can move root's own entries out of it.
while(NOT folder STREQUAL "/")
  cmake_path(GET folder PARENT_PATH folder)
  refuse_any("${folder}" -maxdepth 0 "(" ! -user 0 -o -perm /022 ! -perm -1000 ")")
endwhile()

file(CHMOD "${root}/usr/bin/su" PERMISSIONS SETUID OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
