measure -m 8 'grep, a rare word / scan' 3 "$bin/grep" overheated "$log" :: "$floor" scan "$log"
measure -m 8 'grep, a pattern / Perl' 0.6 "$bin/grep" '[0-9]\{4\}ms.*ttt' "$log" \
  :: perl -ne 'print if /[0-9]{4}ms.*ttt/' "$log"
