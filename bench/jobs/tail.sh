measure -n 21 -m 8 'tail +2 / copy' 1.5 "$bin/tail" +2 "$log" :: "$floor" copy "$log"
"$bin/tail" -100 "$log" >short
measure -n 501 -m 8 'tail of the log / tail of 100 lines' 1.25 "$bin/tail" "$log" :: "$bin/tail" short
measure -n 21 -m 8 'tail -r / copy' 2 "$bin/tail" -r "$log" :: "$floor" copy "$log"
# Job and floor alike read the log through a pipe, from a copy that starts before each run.
measure -n 21 -m 8 -p "rm -f fifo && mkfifo fifo && { \"$floor\" copy \"$log\" >fifo & }" -i fifo \
  'tail -3000000 of a pipe / copy of a pipe' 2 "$bin/tail" -3000000 :: "$floor" copy /dev/stdin
