"$bin/cat" "$log" >copy
measure -m 8 'cmp with an equal copy / scan' 2.5 "$bin/cmp" "$log" copy :: "$floor" scan "$log"
