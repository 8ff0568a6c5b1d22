measure_start -- tee
