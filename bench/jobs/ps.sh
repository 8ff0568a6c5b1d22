# Each listing is of a process namespace of its own, filled with so many sleeping processes. Time
# that grows in step with them gives a ratio below 4, by the cost of starting.
crowds=()
for count in 2000 500; do
  exec {ready}< <(exec unshare --map-root-user --pid --kill-child --mount-proc perl -e '
    $| = 1; for (1 .. shift) { fork // die "fork: $!" or sleep, exit } print "ready\n"; sleep' $count)
  crowds+=($!)
  read -r -u $ready
  exec {ready}<&-
done
enter=(nsenter --user --mount --preserve-credentials --target)
measure -n 21 'ps -ef, 2000 processes / 500' 5 "${enter[@]}" "${crowds[0]}" "$bin/ps" -ef \
  :: "${enter[@]}" "${crowds[1]}" "$bin/ps" -ef
kill -KILL "${crowds[@]}"
