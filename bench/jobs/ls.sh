measure 'ls -lR / walk' 2 "$bin/ls" -lR "$tree" :: "$floor" walk "$tree"

mkdir many few
(cd many && seq -f 'file%.0f' 200000 | xargs touch)
(cd few && seq -f 'file%.0f' 50000 | xargs touch)
measure -n 15 'ls, 200,000 entries / 50,000' 5 "$bin/ls" many :: "$bin/ls" few
