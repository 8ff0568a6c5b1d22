measure_start -- sleep 0
