#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/sound/devicemusic.h"
#include "morvanelib/sound/devicesound.h"
#include "morvanelib/sound/mp3stream.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/morvanelib/sound/audiotestoutput.h"
#include "tests/support/fixturepath.h"

namespace
{

const std::string kGameMusic = FixturePath("/../../game/music/titletheme_brel.mp3");
constexpr double kLongPieceSeconds = 180.0;

// OpenAL's silent back end mixes as a device would.
class CSoundBench
{
public:
    CSoundBench()
    {
        setenv("ALSOFT_DRIVERS", "null", 1);
        SetSystemInterface(new CSystem());
    }
    ~CSoundBench() { ReleaseSystemInterface(); }

    CString WriteTone(const std::string& name)
    {
        const std::string path = m_folder / name;
        WriteFileBytes(path, MakeToneWave(22050, 22050, 0.5));
        return CString(path.c_str());
    }

    // The game's title theme, joined frame by frame into a piece of three
    // minutes; its length in seconds.
    CString WriteLongPiece(double& seconds)
    {
        const std::string piece = ReadFileBytes(kGameMusic);
        const std::string path = m_folder / "long.mp3";
        CMp3Stream probe;
        probe.Open(kGameMusic.c_str());
        const double pieceSeconds = DecodeSeconds(probe);
        std::string joined;
        int copies = 0;
        for (; copies * pieceSeconds < kLongPieceSeconds; ++copies)
            joined += piece;
        WriteFileBytes(path, joined);
        seconds = copies * pieceSeconds;
        return CString(path.c_str());
    }

    static double DecodeSeconds(CMp3Stream& stream)
    {
        static unsigned char samples[1 << 16];
        std::size_t bytes = 0;
        while (const std::size_t read = stream.Read(samples, sizeof samples))
            bytes += read;
        return static_cast<double>(bytes) / (2.0 * stream.GetChannels() * stream.GetRate());
    }

private:
    CTempDirectory m_folder;
};

std::size_t AllocatedBytes()
{
    return mallinfo2().uordblks;
}

// Every copy busy: each play restarts the first one.
void BM_PlaySoundWithEveryCopyBusy(benchmark::State& state)
{
    CSoundBench bench;
    CDeviceSound sound;
    sound.LoadSound(0, bench.WriteTone("tone.wav"), true);
    sound.SetSoundVolumeFactor(1.0f, 0);
    for (int copy = 0; copy < CDeviceSound::kMaxInstances; ++copy)
        sound.PlaySoundEx(0, true);
    const std::size_t before = AllocatedBytes();
    for (auto _ : state)
        sound.PlaySound(0);
    // Per play, so that a few bytes the run allocates elsewhere show as the
    // nothing they are for each play.
    state.counters["allocated_bytes_per_play"] =
        benchmark::Counter(static_cast<double>(AllocatedBytes() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlaySoundWithEveryCopyBusy)->Unit(benchmark::kMicrosecond);

// Each step lowers every volume by one hundredth of a decibel, so that all
// 512 sounds are still fading after the last of the fixed iterations.
void BM_UpdateOf512FadingSounds(benchmark::State& state)
{
    CSoundBench bench;
    CDeviceSound sound;
    const CString file = bench.WriteTone("tone.wav");
    for (int slot = 0; slot < CDeviceSound::kMaxSlots; ++slot) {
        const int id = slot % CDeviceSound::kMaxIds;
        sound.LoadSound(id, file, false);
        sound.SetSoundVolumeFactor(1.0f, id);
        sound.PlaySoundEx(id, true);
        sound.FadeOut(id);
    }
    float time = 0.0f;
    sound.Update(time);
    for (auto _ : state) {
        time += 0.00031f;
        sound.Update(time);
    }
}
BENCHMARK(BM_UpdateOf512FadingSounds)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_PlayAndStartOfAThreeMinutePiece(benchmark::State& state)
{
    CSoundBench bench;
    double seconds = 0.0;
    const CString file = bench.WriteLongPiece(seconds);
    CDeviceMusic music;
    for (auto _ : state) {
        music.Play(file);
        music.Start();
        state.PauseTiming();
        music.Stop();
        state.ResumeTiming();
    }
    state.counters["piece_seconds"] = seconds;
}
BENCHMARK(BM_PlayAndStartOfAThreeMinutePiece)->Unit(benchmark::kMillisecond);

// The processor time of decoding a whole piece as a share of its play time.
void BM_DecodingShareOfOneCore(benchmark::State& state)
{
    CSoundBench bench;
    double seconds = 0.0;
    const CString file = bench.WriteLongPiece(seconds);
    double processorSeconds = 0.0;
    for (auto _ : state) {
        CMp3Stream stream;
        stream.Open(file);
        const std::clock_t start = std::clock();
        benchmark::DoNotOptimize(CSoundBench::DecodeSeconds(stream));
        processorSeconds += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    }
    state.counters["core_share_percent"] = 100.0 * processorSeconds / (seconds * state.iterations());
}
BENCHMARK(BM_DecodingShareOfOneCore)->Unit(benchmark::kMillisecond);

} // namespace
