measure -n 21 'pg, not to a terminal / copy' 1.25 "$bin/pg" "$log" :: "$floor" copy "$log"

# The other jobs type their keys on a pseudo-terminal, and are measured against pg itself.
perl -ne 'print; last if $. == 100' "$log" >small
perl -ne 'print; last if $. == 250_000' "$log" >quarter
cp small huge && truncate -s 1G huge

typist=$tools/typist
measure -n 101 'pg, first page of 1 GB / of a small file' 1.25 \
  "$typist" $'q\n' "$bin/pg" huge :: "$typist" $'q\n' "$bin/pg" small
measure -n 101 -i /dev/urandom 'pg, first page of endless input / of a small file' 1.5 \
  "$typist" $'q\n' "$bin/pg" :: "$typist" $'q\n' "$bin/pg" small
measure 'pg, $ / in a quarter of the log' 5 \
  "$typist" $'$\nq\n' "$bin/pg" "$log" :: "$typist" $'$\nq\n' "$bin/pg" quarter
measure 'pg, failed searches both ways / in a quarter' 5 \
  "$typist" $'/@\n$\n?@\nq\n' "$bin/pg" "$log" :: "$typist" $'/@\n$\n?@\nq\n' "$bin/pg" quarter
