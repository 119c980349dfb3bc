/*
 * Takes one content pack through the whole chain with real processes: a store service serves the
 * catalogue, the client signs in, lists, downloads and installs, and the game driver then runs
 * with the mod. Each stage needs what the one before it left: the ticket of the sign-in, the item
 * of the owned list, the zip in the download folder, the unpacked mod. The catalogue and the game
 * are copies below one temporary directory, so the samples stay as they were.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/platform/system.h"
#include "morvanelib/platform/systeminterface.h"
#include "source/store/filedigest.h"
#include "source/store/storeclient.h"
#include "source/store/storedownload.h"
#include "source/store/storeinstall.h"
#include "tests/morvanelib/io/tempdirectory.h"
#include "tests/store/storeserviceprocess.h"
#include "tests/support/childprocess.h"
#include "tests/support/fixturepath.h"

namespace
{

// Runs the game driver to its end; its output, or "" when it failed.
std::string RunDriver(const std::vector<std::string>& arguments, const std::filesystem::path& output)
{
    std::vector<std::string> command = {MORVANE_GAMEDRIVER};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = SpawnWithOutput(command, output);
    int status = 0;
    // A pid of 0 has to be ruled out before waitpid: given 0, it would wait for any child of the
    // process group, such as the store service.
    if (pid == 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    return ReadFileBytes(output);
}

} // namespace

// The sample catalogue's pack, as a player gets it: "ann" finds it among her
// items, downloads it into a copy of the sample game and installs it there;
// the game driver given its mod sees France's event early in 1936.
TEST(ExtrasPackTest, TheSamplePackInstallsAModWhoseEventFiresIn1936)
{
    SetSystemInterface(new CSystem());
    CTempDirectory work;
    std::filesystem::copy(MORVANE_STORE_CATALOGUE, work / "catalogue", std::filesystem::copy_options::recursive);
    std::filesystem::copy(SampleGameDir(), work / "game", std::filesystem::copy_options::recursive);
    CStoreServiceProcess service(work / "catalogue");
    ASSERT_TRUE(service.IsListening());
    const CStoreLibrary library(GetStoreLibraryPath());
    CMicroAccount account;
    ASSERT_EQ(StoreSignIn(library.Resolve(), "ann", "secret", account).code, STORE_NO_ERROR);
    std::vector<CMicroItem> owned;
    ASSERT_EQ(StoreGetItems(library.Resolve(), account.ticket, EStoreList::OWNED, owned).code, STORE_NO_ERROR);
    ASSERT_EQ(owned.size(), 1u);
    EXPECT_EQ(owned[0].id, "extras");
    EXPECT_EQ(GetContentVersion(owned[0].version), 1000);

    CStoreDownload download;
    CString error;
    ASSERT_TRUE(download.Start(account, owned[0], library, error)) << error.GetCharPtr();
    CStoreDownload::SPoll poll;
    // At most 10000 polls, a millisecond or more apart: a download that never ends fails the state
    // check below instead of hanging the test.
    for (int frame = 0; frame < 10000; ++frame) {
        poll = download.Poll(CString(work.operator/("game").c_str()));
        if (poll.state != CStoreDownload::RUNNING)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(poll.state, CStoreDownload::WRITTEN);
    const std::string pack = work / "game/download/extras.zip";
    // The file on disk must have the digest the catalogue announced, since WRITTEN alone does not
    // say that all of it came.
    EXPECT_EQ(ComputeFileDigest(pack.c_str()), owned[0].chksum.GetCharPtr());
    ASSERT_TRUE(InstallArchive(CString(pack.c_str()), CString((work / "game").c_str())));
    EXPECT_TRUE(std::filesystem::exists(work / "game/mod/extras.mod"));
    ReleaseSystemInterface();

    const std::string played =
        RunDriver({"--mod", "extras", "--days", "60", "--save", work / "extras.brel", work / "game"},
                  work / "driver.out");
    EXPECT_NE(played.find("Event 9001 fires for FRA"), std::string::npos) << played;
    // The control run: a mod that does not exist must make the driver fail, which RunDriver turns
    // into "".
    EXPECT_EQ(RunDriver({"--mod", "absent", "--days", "1", work / "game"}, work / "absent.out"), "");
}
