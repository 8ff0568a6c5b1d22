# Each job on 200,000 lines against itself on a quarter of them. The lines are cut short so that the
# file fits twice into the buffer's 16 MiB.
perl -ne 'print substr($_, 0, 30), "\n"; last if $. == 200000' "$log" >200000
perl -ne 'print if $. <= 50000' 200000 >50000

measure_linear() {
  printf '%s\n' "${@:2}" Q >script
  measure -n 21 -i script "ed, $1 / a quarter of the lines" 5 \
    "$bin/ed" -s 200000 :: "$bin/ed" -s 50000
}

measure_linear 0r 0r
measure_linear 'g/re/s//x/' 'g/[0-9]ms/s//x/'
measure_linear 'g/re/d' 'g/[0-4]ms/d'
measure_linear w 'w copy'
measure_linear ,p ,p
