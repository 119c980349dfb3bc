/*
 * Measures three parts of the store: the download of an item, the polling of a download in
 * progress and the installation of a pack. The two download benchmarks talk to a real service
 * process that serves generated bytes from a temporary folder, while the install benchmark works
 * on a local archive alone.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/store/storeclient.h"
#include "source/store/storedownload.h"
#include "source/store/storeinstall.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/store/storeserviceprocess.h"
#include "tests/store/ziparchive.h"

namespace
{

// A linear congruential generator whose top byte is taken at each step, so a seed gives the same
// bytes on every run. With 32-bit arithmetic, seed 7 steps to 3429651764 and the first byte is
// 204.
std::string Noise(std::size_t size, unsigned int seed)
{
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// The service with one owned file of the size, signed in.
class CServedFile
{
public:
    CServedFile(std::size_t size, const std::vector<std::string>& options = {})
    {
        // The catalogue and the file are written before the service starts on the folder. The id
        // and file name set on m_item below must match this catalogue line.
        WriteStoreFolder(m_folder / "", StoreCatalogue(0, "pack", "item\tpack\t1\t0\tPack\tA pack\tpack.zip\t1.0\n"),
                         {{"pack.zip", Noise(size, 7)}});
        m_service = std::make_unique<CStoreServiceProcess>(m_folder / "", options);
        m_library = std::make_unique<CStoreLibrary>(GetStoreLibraryPath());
        StoreSignIn(m_library->Resolve(), "ann", "secret", m_account);
        m_item.id = "pack";
        m_item.filename = "pack.zip";
    }

    // Declared first and so destroyed last: the folder outlives the service object that was
    // started on it.
    CTempDirectory m_folder;
    std::unique_ptr<CStoreServiceProcess> m_service;
    std::unique_ptr<CStoreLibrary> m_library;
    CMicroAccount m_account;
    CMicroItem m_item;
};

// A 64 MB item, read piece by piece from the service.
void BM_StoreDownload64MB(benchmark::State& state)
{
    const std::size_t size = 64u << 20;
    CServedFile served(size);
    for (auto _ : state) {
        CMicroDownloader download(served.m_account, served.m_item, *served.m_library);
        download.Run();
        // A short download would inflate the reported throughput, so it is marked as an error. The
        // size, 67,108,864 bytes, fits in an int.
        if (download.GetReceived() != static_cast<int>(size))
            state.SkipWithError("the download did not complete");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}
BENCHMARK(BM_StoreDownload64MB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The owned tab's per-frame look at a running download.
void BM_StoreDownloadPoll(benchmark::State& state)
{
    SetSystemInterface(new CSystem());
    // The service is told to read slowly so that the 16 MB last longer while the polls are timed.
    CServedFile served(16u << 20, {"--slow-read-us", "1000"});
    CTempDirectory game;
    CStoreDownload download;
    CString error;
    download.Start(served.m_account, served.m_item, *served.m_library, error);
    for (auto _ : state)
        benchmark::DoNotOptimize(download.Poll(CString((game / "").c_str())));
    ReleaseSystemInterface();
}
BENCHMARK(BM_StoreDownloadPoll)->Unit(benchmark::kMicrosecond);

// A pack of 2,000 files, 50 MB in all.
void BM_StoreInstall2000Entries(benchmark::State& state)
{
    SetSystemInterface(new CSystem());
    CTempDirectory folder;
    std::vector<SZipEntry> entries;
    // The files spread over 20 folders of 100 each; index 47 becomes pack/7/47.txt. The index is
    // also the seed, so the contents differ between entries.
    for (unsigned int index = 0; index < 2000; ++index)
        entries.push_back({"pack/" + std::to_string(index % 20) + "/" + std::to_string(index) + ".txt",
                           Noise(25 * 1024 + 0u, index)});
    WriteZip(folder / "pack.zip", entries);
    for (auto _ : state) {
        // Each round installs into an empty folder, never over an earlier result. Creating and
        // deleting that folder is part of the measured time.
        CTempDirectory game;
        if (!InstallArchive(CString((folder / "pack.zip").c_str()), CString(game.operator/("").c_str())))
            state.SkipWithError("the pack did not install");
    }
    ReleaseSystemInterface();
}
BENCHMARK(BM_StoreInstall2000Entries)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
