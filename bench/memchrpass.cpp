#include "bench/memchrpass.h"

#include <algorithm>
#include <cstring>

#include "bench/processorclock.h"

namespace
{

constexpr int kPasses = 5;

std::size_t CountLines(const char* data, std::size_t size)
{
    const char* const end = data + size;
    std::size_t lines = 0;
    for (const char* next = data; (next = static_cast<const char*>(std::memchr(next, '\n', end - next))); ++next)
        ++lines;
    return lines;
}

} // namespace

double MeasureMemchrPass(const void* data, std::size_t size)
{
    double best = 1e30;
    for (int pass = 0; pass < kPasses; ++pass)
    {
        const double start = ProcessorSeconds();
        benchmark::DoNotOptimize(CountLines(static_cast<const char*>(data), size));
        best = std::min(best, ProcessorSeconds() - start);
    }
    return static_cast<double>(size) / std::max(best, 1e-9);
}

// A rate counter divides by the benchmark's processor time: the bytes it
// handled, counted in seconds of the pass, per second of its own.
void ReportMemchrRatio(benchmark::State& state, const void* data, std::size_t size, double bytesPerIteration)
{
    const double passRate = MeasureMemchrPass(data, size);
    const double bytes = bytesPerIteration * static_cast<double>(state.iterations());
    state.counters["memchr_MB/s"] = passRate / 1e6;
    state.counters["of_memchr"] = benchmark::Counter(bytes / passRate, benchmark::Counter::kIsRate);
}
