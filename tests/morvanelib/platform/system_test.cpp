/*
 * Checks the Linux system object against a real temporary directory: making directories, finding,
 * listing and deleting files, keeping values per thread, and creating timers, threads, locks,
 * processes and keyboards. Each test has its own directory and its own system object. Files are
 * made with fixed write times, so that sorting by time does not depend on how fast the test runs.
 * What the system did is then checked through the standard file system library or by turning its
 * lists into vectors of strings.
 */
#include "morvanelib/platform/system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "morvanelib/input/windowkeyboard.h"
#include "morvanelib/platform/highperformanceclock.h"
#include "morvanelib/platform/namedlock.h"
#include "morvanelib/platform/process.h"
#include "morvanelib/platform/systeminformation.h"
#include "morvanelib/platform/thread.h"
#include "tests/morvanelib/io/tempdirectory.h"

namespace {

// Walks from the head and keeps the list's order, which the sorting tests depend on.
std::vector<std::string> Names(const CList<CString>& list)
{
    std::vector<std::string> names;
    for (auto* node = list.GetHead(); node != nullptr; node = node->next)
        names.push_back(node->value.GetString());
    return names;
}

class System : public testing::Test
{
protected:
    CString Path(const std::string& relative) const { return (m_root / relative).c_str(); }

    bool IsDirectory(const std::string& relative) const
    {
        return std::filesystem::is_directory(m_root / relative);
    }

    // Files get the write times given, in seconds.
    void MakeFile(const std::string& relative, long seconds = 1000) const
    {
        const std::string path = m_root / relative;
        WriteFileBytes(path, "x");
        // The first entry is the access time and the second the write time. The nanoseconds are
        // zero, so files given the same second are exact ties.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        utimensat(AT_FDCWD, path.c_str(), times, 0);
    }

    void MakeDirectory(const std::string& relative) const
    {
        std::filesystem::create_directory(m_root / relative);
    }

    // Declared before the system, so the directory is removed only after the system object is
    // destroyed.
    CTempDirectory m_root;
    CSystem m_system;
};

} // namespace

TEST_F(System, CreatesTheDirectoriesBeforeEachSeparator)
{
    struct Case
    {
        std::string path;
        std::vector<std::string> made;
        std::vector<std::string> notMade;
    };
    // Whatever follows the last separator counts as a file name: c/d/e makes c and c/d but not e,
    // while f/g/h/ ends in a separator and makes all three. A doubled separator counts as one, and
    // backslashes work like slashes.
    const Case cases[] = {
        {"logs\\", {"logs"}, {}},
        {"a//b/", {"a", "a/b"}, {}},
        {"c/d/e", {"c", "c/d"}, {"c/d/e"}},
        {"f/g/h/", {"f/g/h"}, {}},
        {"i\\j\\k", {"i/j"}, {"i/j/k"}},
    };
    for (const Case& c : cases) {
        m_system.CreateDirectories(Path(c.path));
        for (const std::string& made : c.made)
            EXPECT_TRUE(IsDirectory(made)) << c.path << " " << made;
        for (const std::string& notMade : c.notMade)
            EXPECT_FALSE(std::filesystem::exists(m_root / notMade)) << c.path;
    }
}

TEST_F(System, FileOperations)
{
    MakeFile("file.txt");
    MakeDirectory("folder");
    EXPECT_TRUE(m_system.FileExists(Path("file.txt")));
    // Existence covers directories as well as files, whereas DeleteFile below refuses a directory
    // and leaves it in place.
    EXPECT_TRUE(m_system.FileExists(Path("folder")));
    EXPECT_FALSE(m_system.FileExists(Path("missing.txt")));

    chmod((m_root / "file.txt").c_str(), 0444);
    m_system.MakeFileWritable(Path("file.txt"));
    struct stat status{};
    ASSERT_EQ(stat((m_root / "file.txt").c_str(), &status), 0);
    EXPECT_NE(status.st_mode & S_IWUSR, 0u);
    // Just the owner gains the write bit, so 0444 becomes 0644 and not 0666.
    EXPECT_EQ(status.st_mode & 0777, 0644u);

    EXPECT_TRUE(m_system.DeleteFile(Path("file.txt")));
    EXPECT_FALSE(m_system.FileExists(Path("file.txt")));
    EXPECT_FALSE(m_system.DeleteFile(Path("file.txt")));
    EXPECT_FALSE(m_system.DeleteFile(Path("folder")));
    EXPECT_TRUE(m_system.FileExists(Path("folder")));
}

TEST_F(System, FindsPathsInAnyLetterCaseAndWithBackslashes)
{
    MakeDirectory("Interface");
    MakeFile("Interface/Sound.sfx");
    EXPECT_TRUE(m_system.FileExists(Path("interface\\sound.SFX")));
    // The list gives the name as it is spelled on disk, not as the caller spelled the path.
    EXPECT_EQ(Names(m_system.ListFiles(Path("INTERFACE"), "sfx", false)),
              std::vector<std::string>{"Sound.sfx"});
    // The existing Interface has to be reused. A lookup that minds letter case would make a second
    // directory named interface beside it, and the exact spelling checked next would be missing.
    m_system.CreateDirectories(Path("interface/new/"));
    EXPECT_TRUE(IsDirectory("Interface/new"));
    EXPECT_TRUE(m_system.DeleteFile(Path("interface\\SOUND.sfx")));
    EXPECT_FALSE(std::filesystem::exists(m_root / "Interface/Sound.sfx"));
}

TEST_F(System, ListsFilesEndingWithTheExtensionByLowerCasedName)
{
    MakeFile("x.brel");
    MakeFile("xbrel");
    MakeFile("x.BREL");
    MakeFile("B.brel");
    MakeFile("a.brel");
    MakeFile("b.brel");
    MakeFile("rel");
    MakeDirectory("folder.brel");

    // The extension is matched as a plain ending without a dot, so xbrel is listed, while rel is
    // too short. Letter case counts here, which leaves out x.BREL, and the directory folder.brel
    // is no file.
    EXPECT_EQ(Names(m_system.ListFiles(Path(""), "brel", false)),
              (std::vector<std::string>{"a.brel", "B.brel", "b.brel", "x.brel", "xbrel"}));
    // An empty extension matches every file. Names that are equal in lower case come capitals
    // first: B.brel before b.brel, x.BREL before x.brel.
    EXPECT_EQ(Names(m_system.ListFiles(Path(""), "", false)),
              (std::vector<std::string>{"a.brel", "B.brel", "b.brel", "rel", "x.BREL", "x.brel",
                                        "xbrel"}));
}

TEST_F(System, ListsFilesNewestFirst)
{
    MakeFile("old.brel", 1000);
    MakeFile("new.brel", 3000);
    MakeFile("same2.brel", 2000);
    MakeFile("Same1.brel", 2000);
    MakeFile("other.txt", 4000);

    // The write time decides first and the name breaks ties, as for the two files at 2000. The
    // newest file of all, other.txt, is left out by its extension.
    EXPECT_EQ(Names(m_system.ListFiles(Path(""), "brel", true)),
              (std::vector<std::string>{"new.brel", "Same1.brel", "same2.brel", "old.brel"}));
}

TEST_F(System, ListsFilesExceptTheGivenNames)
{
    MakeFile("keep.txt");
    MakeFile("skip.txt");
    MakeFile("Skip2.txt");
    CList<CString> except;
    except.AddTail("skip.txt");
    // This differs from Skip2.txt on disk by one capital, and that file stays in the list:
    // excluded names are compared with their letter case.
    except.AddTail("skip2.txt");

    EXPECT_EQ(Names(m_system.ListFilesExcept(Path(""), except, "txt")),
              (std::vector<std::string>{"keep.txt", "Skip2.txt"}));
}

TEST_F(System, ListsDirectories)
{
    MakeDirectory("Zeta");
    MakeDirectory("alpha");
    MakeFile("file");

    // Sorting ignores letter case: plain byte order would put Zeta before alpha.
    EXPECT_EQ(Names(m_system.ListDirectories(Path(""))), (std::vector<std::string>{"alpha", "Zeta"}));
    // A missing directory gives an empty list, the same answer as an empty directory.
    EXPECT_TRUE(m_system.ListDirectories(Path("missing")).IsEmpty());
    EXPECT_TRUE(m_system.ListFiles(Path("missing"), "", true).IsEmpty());
}

TEST_F(System, ThreadValuesAreKeptPerThread)
{
    EXPECT_TRUE(m_system.GetThreadValue("never set").IsEmpty());
    m_system.SetThreadValue("name", "main");

    // Starts out filled, so that an empty string afterwards proves the other thread's read took
    // place.
    CString seenByOther = "unset";
    std::thread other([&] {
        seenByOther = m_system.GetThreadValue("name");
        m_system.SetThreadValue("name", "other");
    });
    // After the join the string can be read without a race, and the other thread has already
    // stored its own value under the same name.
    other.join();

    EXPECT_TRUE(seenByOther.IsEmpty());
    EXPECT_EQ(m_system.GetThreadValue("name"), CString("main"));
}

TEST_F(System, MakesTheLinuxProducts)
{
    EXPECT_NE(dynamic_cast<CHighPerformanceClock*>(m_system.CreateTimer().get()), nullptr);
    EXPECT_NE(m_system.CreateThread(), nullptr);
    std::unique_ptr<TCriticalSection> lock = m_system.CreateLock("MORVANE_LEXER_MUTEX");
    // An assertion rather than an expectation, because the next line uses the pointer.
    ASSERT_NE(dynamic_cast<CNamedLock*>(lock.get()), nullptr);
    EXPECT_EQ(lock->GetName(), CString("MORVANE_LEXER_MUTEX"));
}

TEST_F(System, StartsAndTerminatesAProcess)
{
    std::unique_ptr<TProcess> process = m_system.StartProcess("/bin/sleep 30");
    EXPECT_TRUE(process->IsRunning());
    process->Terminate();
    EXPECT_FALSE(process->IsRunning());
}

TEST_F(System, MakesTheWindowKeyboardAndKeepsOneSystemInformation)
{
    EXPECT_NE(dynamic_cast<CWindowKeyboard*>(m_system.CreateKeyboard().get()), nullptr);
    TSystemInformation* information = m_system.GetSystemInformation();
    // Asking twice must give the same pointer, which the system keeps and the caller does not
    // delete.
    EXPECT_EQ(m_system.GetSystemInformation(), information);
    EXPECT_GT(information->GetTotalPhysicalMemory(), 0);
}
