measure "find -name '*.c' -print / walk" 1.3 "$bin/find" "$tree" -name '*.c' -print \
  :: "$floor" walk "$tree"
measure 'find -type f -print / walk' - "$bin/find" "$tree" -type f -print :: "$floor" walk "$tree"
