for ((i = 0; i < 1000; ++i)); do echo "$start"; done >programs
measure 'sh, 1,000 programs / spawn' 1.25 "$bin/sh" programs :: "$floor" spawn 1000 "$start"

cat >rounds <<END
for a in $(echo {0..99}); do for b in $(echo {0..99}); do for c in $(echo {0..99}); do
  x=\$a\$b\$c
  case \$x in *7) y=1 ;; esac
  test \$x -gt 5000
done; done; done
exit 0
END
measure -m 8 'sh, a million rounds / Perl' 8 "$bin/sh" rounds :: perl -e '
  for $a (0..99) { for $b (0..99) { for $c (0..99) {
    $x = "$a$b$c"; $y = 1 if $x =~ /7$/; $t = $x > 5000 } } }'

# Cost is linear: four times the input takes four times as long, with some room for the caches.
for size in 50000 200000; do
  perl -e 'print "v$_=$_; f$_() { :; }\n" for 1..shift' $size >script$size
  perl -e 'print ": <<E\n", "a line with \$0 in it\n" x (5 * shift), "E\n"' $size >document$size
  echo "set -- \`$bin/cat script$size script$size\`" >output$size
  mkdir files$size && (cd files$size && perl -e 'open F, ">f$_" for 1..shift() / 4' $size)
  echo ": files$size/*[0-9]" >directory$size
done
for input in script document output directory; do
  measure "sh, large $input / a quarter of it" 6 "$bin/sh" ${input}200000 :: "$bin/sh" ${input}50000
done
