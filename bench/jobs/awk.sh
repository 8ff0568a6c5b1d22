measure -m 8 'awk, summing a column / Perl' 0.5 "$bin/awk" '{ s += $2 } END { print s }' "$log" \
  :: perl -lane '$s += $F[1]; END { print $s }' "$log"
measure 'awk, counting words / Perl' 0.6 \
  "$bin/awk" '{ for (i = 1; i <= NF; i++) n[$i]++ } END { for (w in n) print w, n[w] }' "$log" \
  :: perl -lane '$n{$_}++ for @F; END { print "$_ $n{$_}" for keys %n }' "$log"
measure -m 8 'awk, arithmetic in a loop / Perl' 1.0 \
  "$bin/awk" 'BEGIN { for (i = 0; i < 10000000; i++) s += i * 2 % 7 - i / 3; print s }' \
  :: perl -le 'for ($i = 0; $i < 10000000; $i++) { $s += $i * 2 % 7 - $i / 3 } print $s'
