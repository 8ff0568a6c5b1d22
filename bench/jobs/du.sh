measure 'du -s / walk' 1.3 "$bin/du" -s "$tree" :: "$floor" walk "$tree"

# Half a million files with two names each. The walk is linear, so du is if the ratio stays small.
perl -e 'for $d (1..1000) { mkdir "d$d"; for $f (1..500) {
  open F, ">", "d$d/a$f" or die; close F; link "d$d/a$f", "d$d/b$f" or die } }'
measure -n 3 'du -s, a million hard links / walk' 2 "$bin/du" -s . :: "$floor" walk .
