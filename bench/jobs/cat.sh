measure -n 21 -m 8 'cat / copy' 1.25 "$bin/cat" "$log" :: "$floor" copy "$log"
