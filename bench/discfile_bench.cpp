#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "morvanelib/io/bufferedfile.h"
#include "morvanelib/io/discfile.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace
{

// A data file of 1 MB in the temporary directory, removed at the end.
class CSampleFile
{
public:
    CSampleFile()
    {
        char pattern[] = "/tmp/morvane-bench-XXXXXX";
        const int descriptor = mkstemp(pattern);
        m_path = pattern;
        const std::string line = "province = { id = 1234 name = \"Paris\" }\r\n";
        while (m_size < (1 << 20) && ::write(descriptor, line.data(), line.size()) > 0)
            m_size += static_cast<int>(line.size());
        ::close(descriptor);
    }
    ~CSampleFile() { std::remove(m_path.c_str()); }

    CString GetPath() const { return m_path.c_str(); }
    int GetSize() const { return m_size; }

private:
    std::string m_path;
    int m_size = 0;
};

// The lexer reads every data file character by character: the buffered file
// exists to make that cheap.
template <typename TFile>
void BM_ReadCharacters(benchmark::State& state)
{
    const CSampleFile sample;
    for (auto _ : state)
    {
        TFile file(sample.GetPath(), false);
        int lines = 0;
        for (char character = file.ReadChar(); file.IsGood(); character = file.ReadChar())
            lines += character == '\n';
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * sample.GetSize());
}

// Saves and caches write new files into folders that already hold many: a
// new name matches nothing as written, so finding it lists the folder.
void BM_WriteNewFilesIntoAFullFolder(benchmark::State& state)
{
    constexpr int kFilesInFolder = 2000;
    constexpr int kNewFiles = 20;
    const CTempDirectory folder;
    for (int file = 0; file < kFilesInFolder; ++file)
        WriteFileBytes(folder / ("province_" + std::to_string(file) + ".bin"), "x");
    for (auto _ : state)
    {
        for (int file = 0; file < kNewFiles; ++file)
        {
            CDiscFile written((folder / ("quad_" + std::to_string(file) + ".bin")).c_str(), 0, true);
            written.Write("quad", 4);
        }
        state.PauseTiming();
        for (int file = 0; file < kNewFiles; ++file)
            std::remove((folder / ("quad_" + std::to_string(file) + ".bin")).c_str());
        state.ResumeTiming();
    }
    state.counters["files"] = kNewFiles;
}
BENCHMARK(BM_WriteNewFilesIntoAFullFolder)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK(BM_ReadCharacters<CBufferedFile>);
BENCHMARK(BM_ReadCharacters<CDiscFile>);
