measure_start -- expr 1 + 2
