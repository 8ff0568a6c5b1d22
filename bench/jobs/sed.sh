measure -m 8 'sed, a global substitution / Perl' 0.6 "$bin/sed" s/the/THE/g "$log" \
  :: perl -pe s/the/THE/g "$log"
measure -m 8 'sed, the last line / scan' 4 "$bin/sed" -n '$p' "$log" :: "$floor" scan "$log"
