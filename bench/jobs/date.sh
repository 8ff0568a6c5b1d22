# A zone that TZ spells out leaves no zone file to read.
TZ=UTC0 measure_start -- date
