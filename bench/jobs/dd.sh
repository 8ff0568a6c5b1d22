# Every run prints its statistics on standard error.
measure -n 21 -m 8 'dd bs=128k / copy' 1.25 "$bin/dd" bs=128k if="$log" \
  :: "$floor" copy "$log" 2>/dev/null
