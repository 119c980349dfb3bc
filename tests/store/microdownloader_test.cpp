/*
 * Checks store downloads at two levels: CMicroDownloader, run here on the test's own thread so
 * that its buffer can be compared, and CStoreDownload, which works in the background while the
 * caller polls it. The fixture writes a catalogue with files of chosen sizes, starts the service
 * as a process and signs in, in that order. Options of the service slow, cut or stall the reads,
 * which gives the tests partial files and workers caught in the middle. The game folder is handed
 * to Poll, not to Start, and the file lies in its download folder once the state is WRITTEN.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "morvanelib/platform/thread.h"
#include "source/store/storeclient.h"
#include "source/store/storedownload.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/store/storeserviceprocess.h"

namespace
{

// The second term keeps the pattern from repeating every 256 bytes, so a piece that is lost,
// doubled or swapped shows up: byte 0 is 0, but byte 1024 is 7168 + 4, which is 4 in its low eight
// bits. A shorter result is a prefix of a longer one, which the tests of cut files rely on.
std::string Bytes(int count)
{
    std::string bytes;
    for (int index = 0; index < count; ++index)
        bytes.push_back(static_cast<char>(index * 7 + index / 251));
    return bytes;
}

// The length comes from the buffer, so zero bytes in the data do not end the string.
std::string ToString(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), static_cast<std::size_t>(buffer.GetSize()));
}

// "ann" owns the files of the sizes, named "f<size>.zip" with the ids
// "f<size>"; the service runs with the options.
class MicroDownloaderTest : public testing::Test
{
protected:
    // The locals of a test body are gone before the fixture's destructor runs, so the system
    // interface outlives the downloads declared there.
    MicroDownloaderTest() { SetSystemInterface(new CSystem()); }
    ~MicroDownloaderTest() override { ReleaseSystemInterface(); }

    void StartService(const std::vector<int>& sizes, const std::vector<std::string>& options = {})
    {
        std::string items;
        std::string owned;
        std::vector<std::pair<std::string, std::string>> files;
        for (int size : sizes) {
            const std::string id = "f" + std::to_string(size);
            // The fields are id, price, state flag, name, description, file name and version,
            // parted by tabs. The size 1500 gives the id "f1500", the file "f1500.zip" and
            // "f1500," in the owned list.
            items += "item\t" + id + "\t10\t0\tFile\tA file\t" + id + ".zip\t1.0\n";
            owned += id + ",";
            files.emplace_back(id + ".zip", Bytes(size));
        }
        WriteStoreFolder(m_folder / "", StoreCatalogue(100, owned, items), files);
        m_service = std::make_unique<CStoreServiceProcess>(m_folder / "", options);
        ASSERT_TRUE(m_service->IsListening());
        m_library = std::make_unique<CStoreLibrary>(GetStoreLibraryPath());
        ASSERT_EQ(StoreSignIn(m_library->Resolve(), "ann", "secret", m_account).code, STORE_NO_ERROR);
    }
    // Sets no more than the id and the file name, which is enough to download; price, version and
    // chksum keep their defaults.
    static CMicroItem Item(int size)
    {
        const std::string id = "f" + std::to_string(size);
        CMicroItem item;
        item.id = id.c_str();
        item.filename = (id + ".zip").c_str();
        return item;
    }
    // Polls each millisecond until the download has ended.
    CStoreDownload::SPoll PollToEnd(CStoreDownload& download, std::vector<float>* progress = nullptr)
    {
        // Has no limit of its own, so it relies on the download reaching an end state. The poll
        // that ends it is returned and adds nothing to the progress list.
        for (;;) {
            const CStoreDownload::SPoll poll = download.Poll(CString(m_game.operator/("").c_str()));
            if (poll.state != CStoreDownload::RUNNING)
                return poll;
            if (progress != nullptr)
                progress->push_back(poll.progress);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    CTempDirectory m_folder;
    CTempDirectory m_game;
    std::unique_ptr<CStoreServiceProcess> m_service;
    std::unique_ptr<CStoreLibrary> m_library;
    CMicroAccount m_account;
};

} // namespace

TEST_F(MicroDownloaderTest, AFileComesInWholePiecesAndAShortLastOne)
{
    StartService({1500, 2048, 0});
    for (int size : {1500, 2048, 0}) {
        // The constructor already opens the file at the service, so its result can be checked
        // before Run fetches any data.
        CMicroDownloader download(m_account, Item(size), *m_library);
        ASSERT_EQ(download.GetLastResult(), STORE_NO_ERROR);
        EXPECT_EQ(download.GetProgress(), 0.0f);
        download.Run();
        EXPECT_TRUE(download.IsFinished());
        EXPECT_EQ(download.GetLastResult(), STORE_NO_ERROR);
        // The empty file is a success as well: nothing received and no error, yet finished.
        EXPECT_EQ(download.GetReceived(), size);
        EXPECT_EQ(ToString(download.GetBuffer()), Bytes(size));
    }
}

TEST_F(MicroDownloaderTest, AFileNotOwnedDoesNotOpen)
{
    StartService({1500});
    CMicroItem other = Item(1500);
    // The file name is still that of an owned file; the unknown id alone makes the service refuse
    // it.
    other.id = "f99";
    EXPECT_EQ(CMicroDownloader(m_account, other, *m_library).GetLastResult(), STORE_ERR_NOT_FOUND);
    CStoreDownload download;
    CString error;
    EXPECT_FALSE(download.Start(m_account, other, *m_library, error));
    EXPECT_EQ(error, "VXCOINS_ERR_NOT_FOUND");
    EXPECT_FALSE(download.IsRunning());
}

TEST_F(MicroDownloaderTest, AFinishedDownloadIsWrittenIntoTheDownloadFolder)
{
    // Reads slowed by 20 ms against a poll each millisecond let the progress be seen between 0 and
    // 1.
    StartService({5000, 1500}, {"--slow-read-us", "20000"});
    CStoreDownload download;
    CString error;
    ASSERT_TRUE(download.Start(m_account, Item(5000), *m_library, error));
    // A second one waits for the first.
    EXPECT_TRUE(download.Start(m_account, Item(1500), *m_library, error));
    std::vector<float> progress;
    const CStoreDownload::SPoll poll = PollToEnd(download, &progress);
    EXPECT_EQ(poll.state, CStoreDownload::WRITTEN);
    EXPECT_EQ(poll.item.id, "f5000");
    // On a busy machine a poll may miss a piece, not all of them.
    EXPECT_TRUE(std::any_of(progress.begin(), progress.end(), [](float part) { return part > 0.0f && part < 1.0f; }));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(ReadFileBytes(m_game / "download/f5000.zip"), Bytes(5000));
    // The second Start returned true, but no file of that item has been written by the time the
    // first one ends.
    EXPECT_FALSE(std::filesystem::exists(m_game / "download/f1500.zip"));
    EXPECT_FALSE(std::filesystem::exists(m_game / "download/f5000.zip.part"));
    EXPECT_FALSE(download.IsRunning());
}

TEST_F(MicroDownloaderTest, ATruncatedFileIsWrittenAsFarAsItCame)
{
    StartService({3000}, {"--fail-read-after", "1500"});
    CStoreDownload download;
    CString error;
    ASSERT_TRUE(download.Start(m_account, Item(3000), *m_library, error));
    // A read that fails part way still ends in WRITTEN, with the first 1500 of 3000 bytes on disk.
    // Whoever needs the whole file has to compare its digest.
    EXPECT_EQ(PollToEnd(download).state, CStoreDownload::WRITTEN);
    EXPECT_EQ(ReadFileBytes(m_game / "download/f3000.zip"), Bytes(1500));
}

TEST_F(MicroDownloaderTest, DroppingARunningDownloadStopsItsWorker)
{
    StartService({200000}, {"--slow-read-us", "20000"});
    auto download = std::make_unique<CStoreDownload>();
    CString error;
    ASSERT_TRUE(download->Start(m_account, Item(200000), *m_library, error));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Destroys the download while its worker is still reading. The library is a member of the
    // fixture, so it stays loaded until the worker has ended.
    download.reset();
    EXPECT_FALSE(std::filesystem::exists(m_game / "download/f200000.zip"));
}

// The stand-in library gives up on a service that sends nothing for its
// time-out; the read that fails ends the download with what came.
TEST_F(MicroDownloaderTest, AStalledServiceEndsTheDownloadAfterTheLibrarysTimeOut)
{
    // Set before the service and the library start. The variable belongs to the whole process, so
    // it is removed at the end lest later tests run with 300 ms too.
    setenv("VXCOINS_TIMEOUT_MS", "300", 1);
    StartService({5000}, {"--stall-after", "2048"});
    CStoreDownload download;
    CString error;
    ASSERT_TRUE(download.Start(m_account, Item(5000), *m_library, error));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(PollToEnd(download).state, CStoreDownload::WRITTEN);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(ReadFileBytes(m_game / "download/f5000.zip"), Bytes(2048));
    unsetenv("VXCOINS_TIMEOUT_MS");
}

// Quitting must not wait for the library: a worker stuck in a read is
// stopped once the stop time-out has passed.
TEST_F(MicroDownloaderTest, DroppingADownloadStuckInAReadReturnsWithinTheStopTimeOut)
{
    StartService({5000}, {"--stall-after", "1024"});
    auto download = std::make_unique<CStoreDownload>();
    CString error;
    ASSERT_TRUE(download->Start(m_account, Item(5000), *m_library, error));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Progress above 0 means that the bytes before the stall have come, so the worker is now
    // waiting for data that will not arrive. The five seconds keep a service that sends nothing
    // from hanging the test.
    while (download->Poll(CString((m_game / "").c_str())).progress == 0.0f && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(download->IsRunning());
    const auto start = std::chrono::steady_clock::now();
    download.reset();
    // One second on top of the stop time-out leaves room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::milliseconds(CThread::STOP_TIMEOUT_MILLISECONDS + 1000));
    EXPECT_FALSE(std::filesystem::exists(m_game / "download/f5000.zip"));
}

TEST(DownloadedFileTest, OnlyAPlainFilenameIsWritten)
{
    CTempDirectory game;
    CByteBuffer bytes;
    // Three bytes, without the terminating zero of the literal.
    bytes.Append("zip", 3);
    SetSystemInterface(new CSystem());
    // The names stand for a step out of the folder, a subfolder, the parent folder itself and no
    // name at all.
    for (const char* name : {"../x.zip", "a/b.zip", "..", ""}) {
        CMicroItem item;
        item.filename = name;
        EXPECT_FALSE(WriteDownloadedFile(CString((game / "").c_str()), item, bytes)) << name;
    }
    CMicroItem item;
    item.filename = "x.zip";
    // Nothing in this test makes the download folder, so the write has to.
    EXPECT_TRUE(WriteDownloadedFile(CString((game / "").c_str()), item, bytes));
    EXPECT_EQ(ReadFileBytes(game / "download/x.zip"), "zip");
    ReleaseSystemInterface();
}
