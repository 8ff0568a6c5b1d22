# fill DIRECTORY COUNT: the command that makes the directory again once it has been removed.
fill() { echo "[ -d $1 ] || (mkdir $1 && cd $1 && seq -f file%.0f $2 | xargs touch);"; }
measure -n 3 -p "$(fill many 200000) $(fill few 50000)" 'rm -r, 200,000 entries / 50,000' 5 \
  "$bin/rm" -r many :: "$bin/rm" -r few
