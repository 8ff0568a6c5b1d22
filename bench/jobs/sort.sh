measure -m 8 'sort / sort' 1.25 "$bin/sort" "$log" :: "$floor" sort "$log"
measure -m 8 'sort +1n -2 / sort' 2.5 "$bin/sort" +1n -2 "$log" :: "$floor" sort "$log"

# Only the memory is of interest here, so the floor is the cheapest one.
gigabyte=()
for _ in {1..15}; do gigabyte+=("$log"); done
measure -n 1 -m 8 'sort of 1 GB / copy of the log' - "$bin/sort" "${gigabyte[@]}" \
  :: "$floor" copy "$log"
