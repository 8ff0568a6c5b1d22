# A trivial job for every program.

# measure_start [-s STATUS] COMMAND [ARG...]; what the commands say on standard error is dropped.
measure_start() {
  local options=()
  if [ "$1" = -s ]; then options=(-s "$2") && shift 2; fi
  measure -n 501 "${options[@]}" "$* / start" 1.25 "$bin/$1" "${@:2}" :: "$start" 2>/dev/null
}

touch file
measure -n 501 'awk BEGIN{} / start with the maths library' 1.25 "$bin/awk" 'BEGIN{}' \
  :: "${start}_maths"
measure_start cat file
measure_start chgrp "$(id -g)" file
measure_start chmod 644 file
measure_start chown "$(id -u)" file
measure_start cmp file file
measure_start cp file /dev/null
TZ=UTC0 measure_start date # a zone that is spelled out leaves no file to read
measure_start dd
measure_start du file
measure_start ed
measure_start expr 1 + 2
measure_start find file -print
measure_start -s 1 grep word file
measure_start -s 1 kmq
measure_start ls file
measure_start mkdir -p .
measure_start pg file
measure_start -s 1 ps -?
measure_start pwd
measure_start rm -f missing
measure_start -s 2 rmdir missing
measure_start sed s/a/b/ file
measure_start sh -c :
measure_start sleep 0
measure_start sort file
measure_start -s 1 su -?
measure_start tail file
measure_start tee
measure_start touch file
measure_start tr a b
measure_start wc file
