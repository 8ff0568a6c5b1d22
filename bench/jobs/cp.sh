measure -n 15 -p 'rm -f copy' -o written 'cp to a new file / copy to a file' 1.25 \
  "$bin/cp" "$log" copy :: "$floor" copy "$log"
