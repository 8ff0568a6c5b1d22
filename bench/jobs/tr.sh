measure -m 8 -i "$log" 'tr to upper case / map' 1.5 "$bin/tr" '[a-z]' '[A-Z]' :: "$floor" map "$log"
