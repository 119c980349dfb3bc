#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "morvanelib/net/version.h"

namespace
{

// A file of 16 MB of varied bytes in the temporary directory, removed at the
// end; the first pass brings it into the page cache.
class CSumFile
{
public:
    CSumFile()
    {
        char pattern[] = "/tmp/morvane-sum-XXXXXX";
        const int descriptor = mkstemp(pattern);
        m_path = pattern;
        std::string block(1 << 16, '\0');
        for (std::size_t index = 0; index < block.size(); ++index)
            block[index] = static_cast<char>(index * 131 + 7);
        for (int written = 0; written < kSize; written += static_cast<int>(block.size()))
            if (::write(descriptor, block.data(), block.size()) <= 0)
                break;
        ::close(descriptor);
    }
    ~CSumFile() { std::remove(m_path.c_str()); }

    static constexpr int kSize = 16 << 20;
    CString GetPath() const { return m_path.c_str(); }

private:
    std::string m_path;
};

// The start-up sums the game's data files; the goal is 1 GB/s or more.
void BM_SumFileBytes(benchmark::State& state)
{
    const CSumFile file;
    SumFileBytes(file.GetPath());
    for (auto _ : state)
        benchmark::DoNotOptimize(SumFileBytes(file.GetPath()));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(CSumFile::kSize));
}
BENCHMARK(BM_SumFileBytes)->Unit(benchmark::kMillisecond);

} // namespace
