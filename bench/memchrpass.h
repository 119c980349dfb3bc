#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>

// The speed of the format layer depends on the machine; a plain memchr pass
// over the same bytes in the same run gives a yardstick that does not. The
// pass walks the bytes from one line feed to the next, counting them, the
// least a reader of text does with every byte.

// Bytes per second of the pass, in processor time, the best of a few runs.
double MeasureMemchrPass(const void* data, std::size_t size);

// Adds the counters "memchr_MB/s" (of the pass over the bytes) and
// "of_memchr" (the benchmark's own throughput as a share of the pass) for a
// benchmark that handled bytesPerIteration bytes in each iteration.
void ReportMemchrRatio(benchmark::State& state, const void* data, std::size_t size, double bytesPerIteration);
