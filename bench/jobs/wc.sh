measure -m 8 'wc / map' 3 "$bin/wc" "$log" :: "$floor" map "$log"
